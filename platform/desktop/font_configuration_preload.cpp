#include "font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

TFontConfigurationPreload::TFontConfigurationPreload()
    : loader([] { FcInit(); })
{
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
