#pragma once
// The web build's stand-in for epoxy: WebGL2 is OpenGL ES 3.0, whose entry points the browser's
// GL library exports directly, so nothing is loaded at run time.
#include <GLES3/gl3.h>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
