// Loaded into the program by a test (LD_PRELOAD) to play a loaded machine while a key is
// held: the thread that reads the display's events hands on each key release alone and
// what follows it a while later, so that Qt, looking for the press that makes a release
// part of an auto-repeat, does not find it and reports both as the user's own.
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::milliseconds Gap{50};

using TReader = xcb_generic_event_t* (*)(xcb_connection_t*);

thread_local bool releaseHandedOn = false;

TReader Next(const char* name)
{
    return reinterpret_cast<TReader>(dlsym(RTLD_NEXT, name));
}

xcb_generic_event_t* Noted(xcb_generic_event_t* event)
{
    releaseHandedOn = event != nullptr && (event->response_type & 0x7f) == XCB_KEY_RELEASE;
    return event;
}

} // namespace

extern "C" xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* connection)
{
    static const TReader next = Next("xcb_wait_for_event");
    if (releaseHandedOn) {
        std::this_thread::sleep_for(Gap);
    }
    return Noted(next(connection));
}

// The reader hands on a batch when this finds nothing more queued.
extern "C" xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* connection)
{
    static const TReader next = Next("xcb_poll_for_queued_event");
    return releaseHandedOn ? nullptr : Noted(next(connection));
}
