// The window mode is read by the GL window code as well as by Main; it is
// defined on its own so that either can be linked without the other.
#include "app/Main.h"

namespace OGLUtils {

base::Bool16 FullScreen = base::False;

}  // namespace OGLUtils
