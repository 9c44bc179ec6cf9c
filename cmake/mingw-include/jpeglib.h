// JUCE includes jpeglib.h inside a namespace of its own and refers to `boolean` there. With
// mingw, windows.h has already declared `boolean` globally (unsigned char, the type the library
// was built with), so jconfig.h skips its own declaration; declare the same type here as well.
#ifdef __RPCNDR_H__
typedef unsigned char boolean;
#endif

#include_next <jpeglib.h>
