// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/forms.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <utility>

#include <fcntl.h>
#include <langinfo.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

namespace grimstol {

TApplication* Application = nullptr;

namespace {

// The program's name for its last line, kept where nothing needs to be allocated to write it.
char ProgramName[64] = "grimstol";

// Writes every piece, going on after a signal or a short write; a reader that has gone only
// drops the rest.
void WriteAll(iovec* piece, int count) noexcept {
    while (count > 0) {
        const ssize_t written = ::writev(STDERR_FILENO, piece, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        auto left = static_cast<std::size_t>(written);
        while (count > 0 && left >= piece->iov_len) {
            left -= piece->iov_len;
            ++piece;
            --count;
        }
        if (count > 0) {
            piece->iov_base = static_cast<char*>(piece->iov_base) + left;
            piece->iov_len -= left;
        }
    }
}

// The error being handled, named from what it already holds.
[[noreturn]] void EndWith(const char* what) noexcept {
    const char* text = "(no message)";
    if (std::current_exception()) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            EndForLackOfMemory();
        } catch (const std::exception& e) {
            if (*e.what()) text = e.what();
        } catch (...) {}
    }
    EndWithLine({what, ", the program ends: ", text});
}

[[noreturn]] void EndUncaught() noexcept { EndWith("an error was not handled"); }

// What the start may take beyond what is open and mapped when it begins. Qt and the libraries
// under it do not fail gracefully when they run short on the way (GLib ends the program with a
// trap, a thread that cannot start leaves the window waiting for it for ever), so the start
// refuses unless the whole need fits well within what is left. Measured under Xvfb, with and
// without a session bus, on 2 and on 15 cores: a running level opens 7 descriptors more than the
// standard three (8 with a bus) and maps about 40 MB more than the program holds here, and Qt
// fails when a little less than that is left; the checks ask for twice and three times that.
constexpr int StartDescriptors = 16;
constexpr std::size_t StartAddressSpace = std::size_t{128} << 20;

// value in decimal, written into buffer.
const char* Decimal(unsigned long long value, char (&buffer)[24]) noexcept {
    *std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr = '\0';
    return buffer;
}

// Ends with one line when fewer descriptors than the start needs can be opened, or less
// address space than it needs can be mapped: as good a test as any of what is left, since it
// asks the kernel the very question Qt's start will ask.
void RefuseWhenShort() noexcept {
    int taken[StartDescriptors];
    int count = 0;
    while (count < StartDescriptors && (taken[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++count;
    const int error = errno;
    while (count > 0) ::close(taken[--count]);
    rlimit limit{};
    char number[24];
    if (count < StartDescriptors && (error == EMFILE || error == ENFILE)) {
        if (error == EMFILE && ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            EndWithLine(
                {"cannot start: too few file descriptors (at most ", Decimal(limit.rlim_cur, number), " open)"});
        EndWithLine({"cannot start: too few file descriptors"});
    }
    void* mapped = ::mmap(nullptr, StartAddressSpace, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped != MAP_FAILED) {
        ::munmap(mapped, StartAddressSpace);
        return;
    }
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        EndWithLine({"cannot start: out of memory (the address space is limited to ",
                     Decimal(limit.rlim_cur / 1024, number), " kB)"});
    EndWithLine({"cannot start: out of memory"});
}

// The program needs one thread; Qt adds its own, and by default as many as the machine has
// cores: the raster engine splits a large drawing over Qt's thread pool, and every thread that
// allocates gets a malloc arena of its own, 64 MB of address space each. So the need would grow
// with the machine, and a thread that could not start would leave the drawing waiting for it.
// One arena serves every thread, and the pool has one thread, kept once the first drawing has
// started it.
void KeepThreadsFew() {
#ifdef M_ARENA_MAX
    ::mallopt(M_ARENA_MAX, 1);
#endif
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
}

QString Variable(const char* name) { return qEnvironmentVariable(name); }

// Whether a platform plugin of that name lies where Qt looks for one.
bool PluginThere(const QString& name) {
    QStringList folders = Variable("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/platforms");
    const QString prefix = QStringLiteral("libq") + name.section(u'-', 0, 0);
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({prefix + QStringLiteral("*.so")}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

// Why the display server a platform plugin speaks to could not be reached.
QString WhyNot(const QString& plugin) {
    const bool missing = !PluginThere(plugin);
    if (plugin.startsWith(QLatin1String("wayland"))) {
        if (missing) return QStringLiteral("Qt's Wayland plugin is missing (install the Debian package qt6-wayland)");
        const QString name =
            Variable("WAYLAND_DISPLAY").isEmpty() ? QStringLiteral("wayland-0") : Variable("WAYLAND_DISPLAY");
        if (name.startsWith(u'/')) return QStringLiteral("no Wayland compositor at %1").arg(name);
        if (Variable("XDG_RUNTIME_DIR").isEmpty())
            return QStringLiteral("no Wayland compositor at %1 (XDG_RUNTIME_DIR not set)").arg(name);
        return QStringLiteral("no Wayland compositor at %1/%2").arg(Variable("XDG_RUNTIME_DIR"), name);
    }
    if (plugin == QLatin1String("xcb")) {
        if (missing) return QStringLiteral("Qt's X11 platform plugin is missing");
        if (Variable("DISPLAY").isEmpty()) return QStringLiteral("no X display (DISPLAY not set)");
        return QStringLiteral("no X display (the X server at %1 refused the connection)").arg(Variable("DISPLAY"));
    }
    return missing ? QStringLiteral("Qt's platform plugin \"%1\" is missing").arg(plugin)
                   : QStringLiteral("Qt's platform plugin \"%1\" could not start").arg(plugin);
}

// Instead of Qt's report and its abort: why each platform Qt was given could not open its
// display, in the order it tried them.
[[noreturn]] void CannotOpenDisplay() {
    QStringList causes;
    for (const QString& entry : Variable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts)) {
        const QString cause = WhyNot(entry.section(u':', 0, 0).toLower());
        if (!causes.contains(cause)) causes << cause;
    }
    if (causes.isEmpty()) causes << QStringLiteral("no Qt platform plugin could start");
    const QByteArray text = causes.join(QStringLiteral("; ")).toLocal8Bit();
    EndWithLine({"cannot open the display: ", text.constData()});
}

struct THeldMessage {
    QtMsgType Type;
    QByteArray Category, File, Function;
    int Line;
    QString Text;
};

QtMessageHandler OuterHandler = nullptr;
std::vector<THeldMessage>* HeldMessages = nullptr;

// Asked to stop at a warning, Qt aborts right after the handler: nothing may wait.
bool WarningsFatal() {
    return qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
}

void GiveOutHeld() {
    for (const THeldMessage& message : *HeldMessages) {
        const QMessageLogContext context(message.File.constData(), message.Line, message.Function.constData(),
                                         message.Category.isNull() ? nullptr : message.Category.constData());
        OuterHandler(message.Type, context, message.Text);
    }
    HeldMessages->clear();
}

// While Qt opens the display, what it says is held: when no platform opens one, Qt ends with a
// fatal message before any platform is named, and the one line replaces all of it; once one
// has opened, it goes out as it came.
void StartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) CannotOpenDisplay();
    if (type == QtFatalMsg) GiveOutHeld();
    if (type == QtFatalMsg || WarningsFatal()) {
        OuterHandler(type, context, text);
        return;
    }
    HeldMessages->push_back({type, context.category, context.file, context.function, context.line, text});
}

}  // namespace

void EndWithLine(std::initializer_list<const char*> parts) noexcept {
    iovec pieces[10];
    int count = 0;
    const auto add = [&](const char* piece) {
        if (count < 10) pieces[count++] = {const_cast<char*>(piece), std::strlen(piece)};
    };
    add(ProgramName);
    add(": ");
    for (const char* part : parts)
        if (count < 9) add(part);
    add("\n");
    WriteAll(pieces, count);
    std::_Exit(EXIT_FAILURE);
}

void EndForLackOfMemory() noexcept { EndWithLine({"out of memory, the program ends"}); }

TDisplayGuard::TDisplayGuard(const char* program) {
    if (program) {
        const char* slash = std::strrchr(program, '/');
        const char* name = slash ? slash + 1 : program;
        const std::size_t length = std::min(std::strlen(name), sizeof ProgramName - 1);
        if (length > 0) {
            std::memcpy(ProgramName, name, length);
            ProgramName[length] = '\0';
        }
    }
    // A window program's messages are for whoever reads them; a reader that has gone must not
    // end the game.
    std::signal(SIGPIPE, SIG_IGN);
    // Whatever escapes outside every handler: a line, not an abort. Memory that runs out ends
    // the program where it ran out: unwinding from there would take down objects half made.
    std::set_terminate(EndUncaught);
    std::set_new_handler(EndForLackOfMemory);
    RefuseWhenShort();
    KeepThreadsFew();
    HeldMessages = new std::vector<THeldMessage>;
    OuterHandler = qInstallMessageHandler(StartHandler);
}

void TDisplayGuard::DisplayOpened() {
    qInstallMessageHandler(OuterHandler);
    GiveOutHeld();
    delete HeldMessages;
    HeldMessages = nullptr;
}

QString TitleFromFileName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype stop = name.indexOf(u'.');
    if (stop >= 0) name.truncate(stop);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

TApplication::TApplication(int& argc, char** argv)
    : TDisplayGuard(argc > 0 ? argv[0] : nullptr), QApplication(argc, argv) {
    DisplayOpened();
    // Qt's text is UTF-8 under any locale, but Xlib encodes the legacy window
    // title (WM_NAME) in the C library's character set: under the POSIX
    // locale it would turn every Cyrillic title into garbage. Only the
    // character set changes; numbers, messages and translations keep the
    // user's locale.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    title_ = TitleFromFileName(QCoreApplication::applicationFilePath());
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(std::unique_ptr<QWidget> form) {
    QWidget* added = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = added;
}

void TApplication::RunCreate(QWidget* form) {
    if (auto* f = dynamic_cast<TForm*>(form)) f->DoCreate();
}

void TApplication::Run() {
    if (mainForm_) mainForm_->show();
    if (!terminated_) exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Posted, so that the handler asking for the end runs to its end first.
    QMetaObject::invokeMethod(this, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool TApplication::LoadTranslations() {
    auto* translator = new QTranslator(this);
    if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    installTranslator(translator);
    return true;
}

void TApplication::ShowException(const QString& message) {
    // A failure that repeats on every frame would stack a box per tick.
    if (errorBoxOpen_) return;
    const QScopedValueRollback<bool> boxOpen(errorBoxOpen_, true);
    TMessageBox box(QMessageBox::Critical, title_, message, QMessageBox::Ok);
    RunModal(box);
}

void TApplication::HandleException(const std::exception_ptr& error, const QObject* handler) {
    if (errorBoxOpen_) return;
    const QString text = ErrorMessage(error);
    const bool handlerGone = held_.Handler && !held_.Alive;
    if (held_.Held && !handlerGone && held_.Handler == handler && held_.Text == text) return;
    // Held from the start: a clean run of the handler while the box is open counts.
    held_ = {true, handler, handler, text};
    ShowException(text);
}

void TApplication::HandlerEnded(const QObject* handler) {
    if (held_.Held && held_.Handler == handler) held_.Held = false;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Not back into Qt, and no destructors run on a state nobody can vouch for.
        EndWith("an error escaped the event loop");
    }
}

}  // namespace grimstol
