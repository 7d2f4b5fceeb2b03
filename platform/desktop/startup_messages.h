// TStartupMessages: holds Qt's messages while the platform starts, so that a platform that
// cannot start is reported in one line and exit status 1 instead of Qt's lines and an abort.
#pragma once

#include <string>

class TStartupMessages {
public:
    // failure: what the one line says before the reason, e.g. "halvenor: cannot open a
    // display on the platform "xcb"". Holds messages from here on; one holder at a time.
    explicit TStartupMessages(std::string failure);
    // Stops holding and passes the held messages on, as Qt would have shown them.
    ~TStartupMessages();

    TStartupMessages(const TStartupMessages&) = delete;
    TStartupMessages& operator=(const TStartupMessages&) = delete;

    // Writes the line, with the warnings held so far and then the reason given as its
    // reason, and ends the process.
    [[noreturn]] static void Fail(const std::string& reason = {});
};
