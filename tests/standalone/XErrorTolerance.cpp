#include "XErrorTolerance.h"

// Xlib's macros (None, Bool, Status...) clash with JUCE and GoogleTest, so Xlib stays in this file.
#include <X11/Xlib.h>

namespace standalone_testing
{
namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void tolerateXErrors()
{
    XSetErrorHandler (ignoreError);
}
} // namespace standalone_testing
