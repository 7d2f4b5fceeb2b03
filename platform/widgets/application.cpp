#include "application.h"

#include "font_configuration_preload.h"
#include "form.h"
#include "format_settings.h"
#include "platform_choice.h"
#include "startup_messages.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The program path as it was started, bytes as they are; for when /proc is not there.
std::string StartedAs;

std::string ProgramName(const std::string& startedAs)
{
    const std::string name = std::filesystem::path(startedAs).filename().string();
    return name.empty() ? std::string("halvenor") : name;
}

// The platform Qt will try: its -platform option, else QT_QPA_PLATFORM, else its default.
std::string RequestedPlatform(int argc, char** argv)
{
    if (const std::optional<std::string> option = PlatformOption(argc, argv)) {
        return "the platform \"" + *option + '"';
    }
    const QByteArray variable = qgetenv("QT_QPA_PLATFORM");
    return variable.isEmpty() ? std::string("Qt's default platform")
                              : "the platform \"" + variable.toStdString() + '"';
}

// Why no thread can be made now (a process limit), if none can.
std::optional<std::string> WhyNoThreadStarts()
{
    try {
        std::thread([] {}).join();
        return std::nullopt;
    } catch (const std::system_error& error) {
        return "no thread can be made: " + error.code().message();
    }
}

// Qt's X11 platform reads the display on a thread of its own, and Qt 6.8 also waits as
// it starts for a thread of its D-Bus connection: without a thread to spare it would wait
// for ever. Asked before Qt starts.
std::optional<std::string> WhyX11CannotStart(int argc, char** argv)
{
    return PlatformsToTry(argc, argv).starts_with("xcb") ? WhyNoThreadStarts() : std::nullopt;
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
{
    StartedAs = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    // First, so that a failure names the platform chosen.
    ChooseDefaultPlatform();
    const TStartupMessages held(ProgramName(StartedAs) + ": cannot open a display on " +
                                RequestedPlatform(argc, argv));
    if (const std::optional<std::string> reason = WhyX11CannotStart(argc, argv)) {
        TStartupMessages::Fail(*reason);
    }
    TFontConfigurationPreload fontConfiguration;
    application = std::make_unique<QApplication>(argc, argv);
    fontConfiguration.Wait();
    // Names the desktop entry, which on Wayland is also the window's app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(HALVENOR_APPLICATION_ID));
    // A platform may start without a screen (linuxfb without a framebuffer); it could not
    // show a window.
    if (QGuiApplication::screens().isEmpty()) {
        TStartupMessages::Fail();
    }
}

TApplication::~TApplication()
{
    // Forms are widgets and must go before the QApplication they live in.
    forms.clear();
}

void TApplication::Initialize()
{
    LoadFormatSettingsFromUserLocale();
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    forms.push_back(std::move(form));
}

int TApplication::Run()
{
    if (!forms.empty()) {
        forms.front()->Show();
    }
    return QApplication::exec();
}

QString TApplication::Title()
{
    // The file's own name in bytes: Qt's applicationFilePath() is empty for a name that is
    // not valid UTF-8.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // A file replaced while the program runs reads as "name (deleted)"; the name it was
    // started under is nearer then.
    const bool exists = !error && std::filesystem::exists(executable, error);
    return TitleFromExecutableFileName(exists ? executable.native() : StartedAs);
}

QString TApplication::TitleFromExecutableFileName(std::string_view path)
{
    // Bytes that are not UTF-8 become U+FFFD; the directory separators are never part of
    // a multi-byte sequence, so the name is still cut out correctly.
    return TitleFromExecutablePath(QString::fromUtf8(path.data(), std::ssize(path)));
}

QString TApplication::TitleFromExecutablePath(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (name.isEmpty()) {
        return name;
    }
    // The first character may be a surrogate pair; it keeps its case whole.
    const qsizetype firstLength = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}
