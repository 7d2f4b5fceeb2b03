// Loaded into openbox by a test (LD_PRELOAD) to play a loaded machine: it is held up for a
// while each time it is about to publish a frame, after it has worked the frame out. A
// program that waits for the frame sees what openbox sent before it, and not the frame.
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <errno.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr std::chrono::milliseconds HoldUp{100};

using TChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);

bool PublishesAFrame(Display* display, Atom property)
{
    char* name = XGetAtomName(display, property);
    const bool frame = name != nullptr && std::strcmp(name, "_NET_FRAME_EXTENTS") == 0;
    XFree(name);
    return frame;
}

} // namespace

extern "C" int XChangeProperty(Display* display, Window window, Atom property, Atom type,
                               int format, int mode, const unsigned char* data, int count)
{
    static const auto next = reinterpret_cast<TChangeProperty>(dlsym(RTLD_NEXT, "XChangeProperty"));
    if (std::strcmp(program_invocation_short_name, "openbox") == 0 &&
        PublishesAFrame(display, property)) {
        std::this_thread::sleep_for(HoldUp);
    }
    return next(display, window, property, type, format, mode, data, count);
}
