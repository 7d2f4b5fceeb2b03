#include "font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

TFontConfigurationPreload::TFontConfigurationPreload()
{
    try {
        loader = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare (a process limit): loaded here, as Qt would have loaded it.
        FcInit();
    }
}

TFontConfigurationPreload::~TFontConfigurationPreload()
{
    Wait();
}

void TFontConfigurationPreload::Wait()
{
    if (loader.joinable()) {
        loader.join();
    }
}
