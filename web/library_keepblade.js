// The page's pixel ratio for the canvas, capped (Module.maxPixelRatio, default 2): a phone at
// ratio 3 would otherwise draw 2.25 times the pixels for little a player can see.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['maxPixelRatio'] || 2;
    return Math.min(ratio, cap);
  },
});
