// TFontConfigurationPreload: loads the font configuration on a thread of its own while Qt
// connects to the display, so that the first text the window lays out does not wait for
// it on the critical path to the first frame. Where no thread can be made (a process
// limit), loads it at once instead.
#pragma once

#include <thread>

class TFontConfigurationPreload {
public:
    TFontConfigurationPreload();
    ~TFontConfigurationPreload();

    TFontConfigurationPreload(const TFontConfigurationPreload&) = delete;
    TFontConfigurationPreload& operator=(const TFontConfigurationPreload&) = delete;

    // Waits until the configuration is loaded. Call before the first font is used: a
    // second thread asking meanwhile would load the whole configuration again.
    void Wait();

private:
    std::thread loader;
};
