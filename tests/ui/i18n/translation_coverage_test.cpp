// Every text of every language: translated, drawable with the shipped fonts, and inside its box.
// The boxes are the game's own: each scene is run headless in each language with every interface
// object shown, and every text is laid out in its rectangle as the window of 1280x720 draws it;
// the texts code puts into a box (objectives, cut-scene lines, counts, messages, control lists)
// are laid out there in all their forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "audio/voice_captions.h"
#include "engine/core/frame_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"
#include "state/checkpoint_goal.h"
#include "state/game_constants.h"
#include "state/level_hint.h"
#include "support/scenario.h"
#include "ui/controls_page.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/hud/captions.h"
#include "ui/hud/hud.h"
#include "ui/i18n/po_catalogue.h"
#include "ui/settings/settings_screen.h"

namespace {

using kbtest::PoCatalogue;

// Read once and then shared, since the loops below ask for it again for each language.
const PoCatalogue& pot() {
  static const PoCatalogue c = PoCatalogue::read(kbtest::poFolder() + "/keepblade.pot");
  return c;
}

// A set, so a translation may reorder or repeat placeholders: "{2} of {1}" matches "{1} of {2}",
// but leaving out {2} does not.
std::set<std::string> placeholders(const std::string& s) {
  std::set<std::string> out;
  static const std::regex re("\\{[1-9]\\}");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

TEST(TranslationCoverage, EveryTextHasATranslationInEveryLanguage) {
  // With an empty or cut-off catalogue the loops below would pass without checking anything.
  ASSERT_GT(pot().entries.size(), 150u);
  kb::Translation::searchBeside(KB_BINARY_DIR "/data");
  for (const std::string& lang : kbtest::shippedLanguages()) {
    const PoCatalogue po = PoCatalogue::read(kbtest::poFolder() + "/" + lang + ".po");
    kb::Translation::setLanguage(lang);
    for (const kbtest::PoEntry& e : pot().entries) {
      // Asserted rather than expected, because the lines below read through the pointer.
      const kbtest::PoEntry* t = po.find(e.msgid);
      ASSERT_NE(t, nullptr) << lang << ": \"" << e.msgid << "\" is missing (run tools/i18n/make_pot.py)";
      EXPECT_FALSE(t->fuzzy) << lang << ": \"" << e.msgid << "\" is marked fuzzy";
      // The count comes from the language's own header: with nplurals=3 an entry with a plural
      // needs three texts, while a plain one needs one in any language.
      const std::size_t forms = e.plural.empty() ? 1 : static_cast<std::size_t>(po.pluralForms());
      ASSERT_EQ(t->msgstr.size(), forms) << lang << ": \"" << e.msgid << "\"";
      for (const std::string& s : t->msgstr) {
        EXPECT_FALSE(s.empty()) << lang << ": \"" << e.msgid << "\" is untranslated";
        // Each plural form is held against the singular msgid, so a form that writes the number as
        // a word and drops its placeholder fails too.
        EXPECT_EQ(placeholders(s), placeholders(e.msgid)) << lang << ": \"" << s << "\" loses or adds a {n}";
      }
      if (e.plural.empty()) {
        // Compares what the game looks up at run time with the .po source, which shows a compiled
        // catalogue that is out of date. Entries with a plural are left out here, as tr() is given
        // no number.
        EXPECT_EQ(kb::tr(e.msgid), t->msgstr[0]) << lang << ": the compiled catalogue differs";
      }
    }
  }
  // The language is shared by the whole process, so later tests get English back.
  kb::Translation::setLanguage("en");
}

TEST(TranslationCoverage, EveryTranslationHasItsGlyphs) {
  // The width of 1e9 below rules out wrapping, so the size of 24 does not matter to the result:
  // what counts is whether each character is found in both styles.
  kb::UiFont& font = kb::UiAtlases::instance().fonts();
  for (const std::string& lang : kbtest::shippedLanguages())
    for (const kbtest::PoEntry& e : PoCatalogue::read(kbtest::poFolder() + "/" + lang + ".po").entries)
      for (const std::string& s : e.msgstr)
        for (kb::FontStyle style : {kb::FontStyle::Normal, kb::FontStyle::Bold})
          EXPECT_EQ(kb::TextLayout::make(font, s, 24, style, 1e9f, true).missingGlyphs, 0)
              << lang << ": \"" << s << "\" has a character no font draws";
}

// What is wrong with a text laid out in a box as Text draws it (made smaller to fit, within
// limits), or empty when it fits.
std::string fault(const kb::Text& t, const std::string& shown, const kb::UiNode& n, const std::string& lang) {
  kb::UiFont& font = kb::UiAtlases::instance().fonts();
  // The rectangle is in canvas units and the text is measured in pixels: a box 200 units wide at
  // scale 0.5 has 100 pixels.
  const float w = (n.rect.max.x - n.rect.min.x) * n.scale, h = (n.rect.max.y - n.rect.min.y) * n.scale;
  int px = 0;
  const kb::TextLayout l =
      kb::TextLayout::fit(font, shown, t.pixelSize(n.scale), t.fontStyle, w, h, t.wrap, t.lineSpacing, px);
  // Measured at px, the size that fit() settled on, which may be smaller than the one asked for.
  const float tall = l.height(font.metrics(px, t.fontStyle), t.lineSpacing);
  std::ostringstream why;
  if (l.missingGlyphs) why << " missing glyphs;";
  // Half a pixel is allowed for rounding: 100.4 in a box of 100 passes, 100.6 does not.
  if (l.width() > w + 0.5f) why << ' ' << int(l.width()) << " px wide in " << int(w) << ';';
  if (tall > h + 0.5f) why << ' ' << int(tall) << " px tall in " << int(h) << ';';
  // Japanese is written without spaces between words, so a line may well end inside one there.
  if (l.brokenWords && lang != "ja") why << " a word cut mid-word;";
  return why.str();
}

// Rides along in a scenario's world and does its work once, counting frames: it switches the
// interface on, waits, then lays out the texts. Faults are gathered as lines instead of failing at
// once, so that one run of the test names all the texts that do not fit. One instance serves one
// run, as the frame count is never set back.
struct BoxCheck : kb::FrameSystem {
  std::string lang;
  int frame = 0;
  std::vector<std::string> faults;
  // Lets the test tell a run without faults from one in which nothing was laid out.
  int checked = 0;
  std::set<std::string> seen;  // texts laid out, in English
  bool dialogChecked = false;
  std::string language;  // the one in force as the boxes were laid out

  void afterLateUpdate(kb::World& w) override {
    ++frame;
    // The check comes four frames later, which gives objects that were inactive until now time to
    // start and fill their texts. The run must last longer than both frames.
    if (frame == 20)  // every interface object on, so that each panel's boxes are there
      for (const auto& o : w.objects())
        if (o->getComponent<kb::RectTransform>() || o->getComponent<kb::Canvas>()) o->setActive(true);
    if (frame == 24) check(w);
  }

  // A box that is null or has no node in the layout is passed over without a fault; where a box
  // must be there, the caller has to check that itself, as dialogChecked does.
  void checkIn(const kb::UiLayout& layout, kb::Text* box, const std::vector<std::string>& texts) {
    const kb::UiNode* n = box ? layout.nodeOf(&box->object()) : nullptr;
    if (!n) return;
    for (const std::string& s : texts) note(*box, s, *n);
  }

  // Stricter than fault(), which accepts a text that fits after being made smaller: here any size
  // below the one asked for counts as a fault.
  void notShrunk(const kb::UiLayout& layout, kb::Text* t, const std::string& shown) {
    const kb::UiNode* n = t ? layout.nodeOf(&t->object()) : nullptr;
    if (!n) return;
    int px = 0;
    const float w = (n->rect.max.x - n->rect.min.x) * n->scale, h = (n->rect.max.y - n->rect.min.y) * n->scale;
    // Called for px alone; the layout it returns is not needed.
    kb::TextLayout::fit(kb::UiAtlases::instance().fonts(), shown, t->pixelSize(n->scale), t->fontStyle, w, h, t->wrap,
                        t->lineSpacing, px);
    if (px >= t->pixelSize(n->scale)) return;
    // Name the rows that do not fit at the column's size.
    std::string rows;
    // Each row is laid out by itself at full size. A row that wraps or is too wide is named; if
    // there is none, the rows together are too tall.
    std::istringstream in(shown);
    for (std::string row; std::getline(in, row);) {
      const kb::TextLayout one = kb::TextLayout::make(kb::UiAtlases::instance().fonts(), row, t->pixelSize(n->scale),
                                                      t->fontStyle, w, t->wrap);
      if (one.lines.size() > 1 || one.width() > w + 0.5f) rows += " \"" + row + "\"";
    }
    faults.push_back(lang + ": " + t->object().name() + ": drawn smaller than the column beside it, for" +
                     (rows.empty() ? std::string(" its height") : rows));
  }

  void note(const kb::Text& t, const std::string& shown, const kb::UiNode& n) {
    ++checked;
    if (const std::string why = fault(t, shown, n, lang); !why.empty())
      faults.push_back(lang + ": " + t.object().name() + " \"" + shown + "\":" + why);
  }

  void check(kb::World& w) {
    // Kept so that the test can see whether the stored language was in force, since otherwise
    // English texts would be measured under another language's name.
    language = kb::Translation::language();
    kb::UiLayout layout;
    layout.build(w, {1280.0f, 720.0f});
    for (const kb::UiNode& n : layout.nodes())
      if (auto* t = n.object->getComponent<kb::Text>(); t && !t->text.empty()) {
        // The untranslated text goes into seen, so the runs of all languages can be searched with
        // the same English words.
        seen.insert(t->text);
        note(*t, kb::tr(t->text), n);
      }
    for (HUD* hud : w.findObjectsOfType<HUD>()) {
      std::vector<std::string> objectives;
      for (const auto* list : {&GameConstants::objectiveTexts})
        for (const std::string& s : *list) objectives.push_back(kb::tr(s));
      for (const std::string& s : GameConstants::dungeonTxts) objectives.push_back(kb::tr(s));
      // The objective box is checked with the progress line added, its taller form. A copy is used
      // because the cut-scene box below takes the plain objectives.
      std::vector<std::string> withLine = objectives;
      for (std::string& s : withLine)
        s += "\n\n" + kb::fill(kb::tr("Not yet: {1}."), {missingText(namedProgress(6, 6))});
      checkIn(layout, hud->objectiveTxt, withLine);
      std::vector<std::string> lines = objectives;
      for (const std::string& s : GameConstants::cutSceneDungeonTexts) lines.push_back(kb::tr(s));
      checkIn(layout, hud->cutSceneTxt, lines);
      checkIn(layout, hud->ammoNotice, {kb::tr("no arrows"), kb::tr("no shurikens")});
      // The label is a sibling of the counter, so it is reached through the badge that holds both;
      // a HUD that lacks one of these is passed over.
      if (hud->progressCounter)
        if (kb::SceneObject* badge = hud->progressCounter->object().parent())
          if (kb::Transform* label = badge->transform().find("Label")) {
            std::vector<std::string> labels;
            // The numbers 1, 3 and 5 take different plural forms in languages such as Polish, so
            // the longest form is not missed. Four kinds by three numbers make twelve labels.
            for (KillKind k : {KillKind::Any, KillKind::Arrow, KillKind::Surriken, KillKind::Named})
              for (int n : {1, 3, 5}) labels.push_back(countLabel(k, n));
            checkIn(layout, label->object().getComponent<kb::Text>(), labels);
          }
    }
    for (CutSceneController* c : w.findObjectsOfType<CutSceneController>()) {
      std::vector<std::string> dialog;
      for (const std::string& s : c->cutSceneTexts) dialog.push_back(kb::tr(s));
      checkIn(layout, c->cutSceneTxt, dialog);
      // Records that the box was really in the layout, as checkIn would have skipped it in
      // silence. One controller with such a box is enough.
      dialogChecked = dialogChecked || (c->cutSceneTxt && layout.nodeOf(&c->cutSceneTxt->object()));
    }
    for (Captions* c : w.findObjectsOfType<Captions>()) {
      std::vector<std::string> said;
      for (const char* clip : {"alert_1", "alert_2", "fight_1", "fight_2", "got_hit_1", "got_hit_2", "death_1",
                               "death_2", "help_me_1", "help_me_2", "terrified_female", "terrified_male"})
        if (const VoiceCaption* v = captionForClip(clip)) said.push_back(v->text());
      // A clip without a caption is left out of the list above, and shows here as a count below
      // twelve.
      EXPECT_EQ(said.size(), 12u);
      checkIn(layout, c->line, said);
    }
    // The last message is filled twice: the button's name goes into the gamepad text, and that
    // goes into the sentence together with an action's name, so the box is checked with a composed
    // text.
    for (SettingsScreen* s : w.findObjectsOfType<SettingsScreen>())
      checkIn(layout, s->message,
              {kb::tr("Every setting is back to its default."), kb::tr("Controls are back to their defaults."),
               kb::fill(kb::tr("{1} is already bound to {2}"),
                        {kb::fill(kb::tr("gamepad {1}"), {"rightshoulder"}), kb::tr("Third-person camera")})});
    // The controls page's columns line up row by row: none of them may be drawn smaller to fit.
    for (ControlsPage* page : w.findObjectsOfType<ControlsPage>())
      for (kb::InputDevice d : {kb::InputDevice::Keyboard, kb::InputDevice::Gamepad, kb::InputDevice::Touch}) {
        const std::vector<ControlsPage::Line> all = page->lines(d);
        const bool two = page->actionsText2 && page->controlsText2;
        // The first half takes the odd line: 7 lines split into 4 and 3. Without a second pair of
        // columns, half is the whole list and the loop below runs once.
        const std::size_t half = two ? (all.size() + 1) / 2 : all.size();
        const std::pair<std::size_t, std::size_t> parts[] = {{0, half}, {half, all.size()}};
        kb::Text* columns[2][2] = {{page->actionsText, page->controlsText}, {page->actionsText2, page->controlsText2}};
        for (int part = 0; part < (two ? 2 : 1); ++part) {
          std::string actions, controls;
          // Both texts get a line break before each row but the first, so an action and its
          // control stand at the same height as long as no row wraps and both columns keep their
          // size.
          for (std::size_t i = parts[part].first; i < parts[part].second; ++i) {
            actions += (actions.empty() ? "" : "\n") + all[i].action;
            controls += (controls.empty() ? "" : "\n") + all[i].control;
          }
          checkIn(layout, columns[part][0], {actions});
          checkIn(layout, columns[part][1], {controls});
          // checkIn reports what does not fit even when made smaller; this adds what fits only
          // because it was made smaller.
          for (int c = 0; c < 2; ++c) notShrunk(layout, columns[part][c], c == 0 ? actions : controls);
        }
      }
  }
};

TEST(TranslationCoverage, EveryTextFitsItsBoxInEveryLanguage) {
  // English goes in front, so that the source texts are measured in their boxes as well.
  std::vector<std::string> langs{"en"};
  for (const std::string& l : kbtest::shippedLanguages()) langs.push_back(l);
  std::vector<std::string> faults;
  std::set<std::string> seen;
  for (const char* scene : {"MainMenu", "GamePlay"})
    for (const std::string& lang : langs) {
      // The world gets a pointer to this local, so it is declared before the run and outlives it.
      // A new one for each scene and language starts its frame count at zero.
      BoxCheck box;
      box.lang = lang;
      auto run = kbtest::runScenario({.scene = scene,
                                      .seconds = 0.6f,
                                      .storeStrings = {{"language", lang}},
                                      .noAds = true,
                                      .runName = std::string("boxes_") + scene + "_" + lang,
                                      .beforeFirstFrame = [&box](kb::World& w) { w.addSystem(&box); }});
      ASSERT_EQ(run.status, 0) << run.error;
      // These guards come before the faults are trusted: an empty list would also result from a
      // run that laid out nothing or stayed in another language.
      EXPECT_GT(box.checked, 100) << scene << " " << lang << ": the boxes were not laid out";
      EXPECT_EQ(box.language, lang) << scene << ": the stored language was not taken";
      faults.insert(faults.end(), box.faults.begin(), box.faults.end());
      // The cut scene's lines are demanded of the game scene alone; the menu's run is not asked
      // for them.
      if (std::string(scene) == "GamePlay") {
        EXPECT_TRUE(box.dialogChecked) << lang << ": the cut scene's lines";
      }
      seen.insert(box.seen.begin(), box.seen.end());
    }
  kb::Translation::setLanguage("en");
  // One message for all runs, so a single failure lists each text with its language and object.
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:" << all;
  // The runs saw the panels' texts: the settings pages, the HUD's panels.
  for (const char* s : {"Music", "Language", "Level Completed", "Out of Ammunition", "Leave the game?"})
    EXPECT_TRUE(seen.count(s) || seen.count(std::string(s))) << s;
}

}  // namespace
