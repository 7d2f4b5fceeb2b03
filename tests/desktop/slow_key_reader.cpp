// Loaded into the program by a test (LD_PRELOAD) to play a loaded machine: the thread
// that reads the display's events hands on each batch that holds a key a while after it
// came. Replies the program waits for meanwhile overtake the keys the display sent before
// them, and a key can come to a window that has closed in between. With
// HALVENOR_SLOW_READ=map it is each batch that tells of a window mapped instead: the
// program learns late that a window it showed is on the screen.
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr std::chrono::milliseconds Lag{200};

using TReader = xcb_generic_event_t* (*)(xcb_connection_t*);

// A batch begins where the reader waits for the next event and goes on while more are
// queued.
thread_local bool batchLagged = false;

TReader Next(const char* name)
{
    return reinterpret_cast<TReader>(dlsym(RTLD_NEXT, name));
}

bool Lagged(int type)
{
    static const char* const read = std::getenv("HALVENOR_SLOW_READ");
    if (read != nullptr && std::strcmp(read, "map") == 0) {
        return type == XCB_MAP_NOTIFY;
    }
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

xcb_generic_event_t* Lagging(xcb_generic_event_t* event)
{
    const int type = event != nullptr ? event->response_type & 0x7f : 0;
    if (!batchLagged && Lagged(type)) {
        std::this_thread::sleep_for(Lag);
        batchLagged = true;
    }
    return event;
}

} // namespace

extern "C" xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* connection)
{
    static const TReader next = Next("xcb_wait_for_event");
    batchLagged = false;
    return Lagging(next(connection));
}

extern "C" xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* connection)
{
    static const TReader next = Next("xcb_poll_for_queued_event");
    return Lagging(next(connection));
}
