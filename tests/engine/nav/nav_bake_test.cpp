// Baked navigation meshes: the same mesh back from a file of the same key, and every way a file
// can be unfit found and said, the mesh then built as before.
#include <filesystem>
#include <fstream>

#include "engine/nav/nav_fixture.h"

namespace kbtest {
namespace {

// The process id in the name keeps test processes running at the same time out of each other's
// files. Creating a directory that already exists is no error here.
std::string bakeDir() {
  const auto d = std::filesystem::temp_directory_path() / ("kb-navbake-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d.string();
}

// Reads raw bytes without skipping whitespace. A file that cannot be opened gives an empty vector.
std::vector<char> bytesOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<char>& b) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file can be read straight away.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
}

class NavBakeTest : public NavTest {
 protected:
  // Declaration order matters: file is built from dir, and warnings must exist before the sink
  // that appends to it.
  std::string dir = bakeDir();
  std::string file = dir + "/floor.navmesh";
  std::vector<std::string> warnings;
  int sink = kb::Log::instance().addSink([this](const std::string& l) {
    if (kb::Log::isWarning(l)) warnings.push_back(l);
  });
  ~NavBakeTest() override {
    // The log outlives the test and the sink holds this object's pointer, so it has to be removed
    // before the members go.
    kb::Log::instance().removeSink(sink);
    std::filesystem::remove_all(dir);
  }
  // Bakes the fixture's level as the tools do.
  void bake() {
    // The build comes first because the key and mesh written below are those of the last build. A
    // failed assertion here leaves this helper only; the calling test carries on.
    kb::NavSystem::build(w);
    std::string why;
    ASSERT_TRUE(kb::NavBake::write(file, nav.lastBuildKey(), *nav.mesh(), why)) << why;
  }
};

TEST_F(NavBakeTest, AFreshBakeGivesTheBuiltMeshAndItsPaths) {
  bake();
  // Tile bytes and path are kept as values, since the next build gives nav a different mesh to
  // compare them with.
  const std::vector<unsigned char> built = nav.mesh()->tileData();
  const kb::NavPath around = nav.mesh()->findPath({-5, 0, 0}, {5, 0, 3});
  ASSERT_EQ(around.status, kb::NavPathStatus::Complete);

  ASSERT_TRUE(kb::NavSystem::build(w, file));
  EXPECT_TRUE(nav.lastBuildWasBaked());
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(nav.mesh()->tileData(), built);
  const kb::NavPath again = nav.mesh()->findPath({-5, 0, 0}, {5, 0, 3});
  EXPECT_EQ(again.status, around.status);
  EXPECT_EQ(again.corners, around.corners);
  // Compared with a mesh built directly from the same geometry, as nav now holds the one read from
  // the file.
  EXPECT_EQ(nav.mesh()->openEdges().size(), kb::NavMesh::build(kb::NavGeometry::gather(w), {})->openEdges().size());
  // An agent walks it as it walks a built one.
  kb::NavAgent& a = agent("walker", {-5, 0, 0});
  ASSERT_TRUE(a.setDestination({5, 0, 3}));
  EXPECT_TRUE(runUntil(10, [&] { return a.remainingDistance() <= 0.01f; }));
}

TEST_F(NavBakeTest, AnUnfitFileIsOneWarningAndTheMeshIsBuilt) {
  bake();
  const std::vector<char> good = bytesOf(file);
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* why;
  };
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(file); }, "missing"},
      {"moved wall",
       [&] {
         // The file stays intact here; it is the world that changes, so the stored key no longer
         // matches the geometry.
         w.find("wall")->transform().setPosition({1, 1, 0});
       },
       "stale: the level's geometry or build settings have changed since it was baked"},
      {"cut short",
       [&] {
         writeBytes(file, {good.begin(), good.begin() + 100});
       },
       "damaged: "},
      {"a flipped byte",
       [&] {
         std::vector<char> b = good;
         // Flipping one bit in the middle leaves the length unchanged, so the checksum has to
         // catch it.
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
         writeBytes(file, b);
       },
       "damaged: its checksum does not match its contents"},
      {"not a bake",
       [&] {
         writeBytes(file, {'{', '}', '\n'});
       },
       "damaged: not a baked navigation mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // File and wall are both put back before each case, because the cases before may have removed
    // the file or moved the wall. The position must equal the one in the fixture's SetUp, or the
    // key would be stale in every case.
    writeBytes(file, good);
    w.find("wall")->transform().setPosition({0, 1, 0});
    c.spoil();
    warnings.clear();
    ASSERT_NO_THROW(kb::NavSystem::build(w, file));
    EXPECT_FALSE(nav.lastBuildWasBaked());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("navigation mesh " + file + " " + c.why), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
    ASSERT_NE(nav.mesh(), nullptr);
    EXPECT_GT(nav.mesh()->polygonCount(), 0);
  }
}

TEST_F(NavBakeTest, TheKeyFollowsTheGeometryAndEverySetting) {
  const kb::NavGeometry g = kb::NavGeometry::gather(w);
  const std::uint64_t key = kb::NavBake::keyOf(g, {});
  // Gathering again from an unchanged world must give the same key, otherwise a bake would never
  // be accepted.
  EXPECT_EQ(kb::NavBake::keyOf(kb::NavGeometry::gather(w), {}), key);
  for (float kb::NavMeshConfig::*field :
       {&kb::NavMeshConfig::agentRadius, &kb::NavMeshConfig::agentHeight, &kb::NavMeshConfig::agentClimb,
        &kb::NavMeshConfig::agentSlope, &kb::NavMeshConfig::cellSize, &kb::NavMeshConfig::cellHeight}) {
    kb::NavMeshConfig c;
    // One per cent is enough to demand a new key. Scaling works only for settings whose default is
    // not zero, and a new setting must be added to the list above to be covered.
    c.*field *= 1.01f;
    EXPECT_NE(kb::NavBake::keyOf(g, c), key);
  }
  kb::NavGeometry obstacleNowGround = g;
  // The vertices stay the same and one flag changes, so the key must cover walkability as well as
  // shape. The flag has to be false beforehand for this to be a change.
  obstacleNowGround.walkable.back() = true;
  EXPECT_NE(kb::NavBake::keyOf(obstacleNowGround, {}), key);
}

}  // namespace
}  // namespace kbtest
