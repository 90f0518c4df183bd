// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/forms.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTranslator>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <new>
#include <utility>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

namespace grimstol {

TApplication* Application = nullptr;

namespace {

struct TStartMessage {
    QtMsgType Type;
    QByteArray Category, File, Function;
    int Line;
    QString Text;
};

QtMessageHandler OuterHandler = nullptr;
std::vector<TStartMessage>* StartMessages = nullptr;
QString ProgramName;
// The program's name for the lines written where nothing may be allocated.
char ProgramNameBytes[64] = "grimstol";

// Written with write(2) alone, from what is already there: nothing that can fail for lack of
// memory, and a reader that has gone only drops the line.
void WriteLine(std::initializer_list<const char*> parts) {
    iovec pieces[8];
    int count = 0;
    for (const char* part : parts) {
        if (count == 8) break;
        pieces[count++] = {const_cast<char*>(part), std::strlen(part)};
    }
    (void)::writev(STDERR_FILENO, pieces, count);
}

// The error being handled, named in one line from what it already holds, and the end.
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
    WriteLine({ProgramNameBytes, ": ", what, ", the program ends: ", text, "\n"});
    std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void EndUncaught() noexcept { EndWith("an error was not handled"); }

// Qt's start opens several descriptors at a time besides the standard three (the plugins, the
// display's connection, the event loop's wakeup; seven at most under X11), and GLib ends the
// program with a trap when it gets none.
constexpr int StartDescriptors = 7;

bool DescriptorsShort() {
    int taken[StartDescriptors];
    int count = 0;
    while (count < StartDescriptors && (taken[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++count;
    const bool shortOfThem = count < StartDescriptors && (errno == EMFILE || errno == ENFILE);
    while (count > 0) ::close(taken[--count]);
    return shortOfThem;
}

QString DescriptorShortage() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return QStringLiteral("too few file descriptors (at most %1 open)").arg(limit.rlim_cur);
    return QStringLiteral("too few file descriptors");
}

// Under a limit on the address space: Qt's start maps about 30 MB beyond what is mapped before it
// (the platform plugin and its libraries, two threads' stacks, the image shared with the X
// server). Short of that it fails part of the way: a thread that cannot start leaves the start
// waiting for it for ever, an image the X server cannot share leaves the window unpainted. So a
// little more than that must be free.
bool MemoryShort() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    constexpr std::size_t needed = std::size_t{40} << 20;
    void* mapped = ::mmap(nullptr, needed, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return true;
    ::munmap(mapped, needed);
    return false;
}

QString MemoryShortage() {
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    return QStringLiteral("out of memory (the address space is limited to %1 kB)").arg(limit.rlim_cur / 1024);
}

QString Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// Why the display server a platform plugin speaks to could not be reached.
QString WhyNot(const QString& plugin, bool missing) {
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

// One line instead of Qt's report and its abort: why each display Qt tried
// could not be opened, in the order Qt tried them.
[[noreturn]] void CannotOpenDisplay() {
    static const QRegularExpression missing(QStringLiteral("Could not find the Qt platform plugin \"([^\"]+)\""));
    static const QRegularExpression failed(QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    QStringList causes;
    // Short of descriptors or memory, a plugin that is there reads as missing, a display that
    // is there as gone.
    if (DescriptorsShort()) {
        causes << DescriptorShortage();
    } else if (MemoryShort()) {
        causes << MemoryShortage();
    } else {
        for (const TStartMessage& message : *StartMessages) {
            for (const auto& [pattern, isMissing] : {std::pair{&missing, true}, std::pair{&failed, false}}) {
                const QRegularExpressionMatch match = pattern->match(message.Text);
                if (!match.hasMatch()) continue;
                const QString cause = WhyNot(match.captured(1), isMissing);
                if (!causes.contains(cause)) causes << cause;
            }
        }
    }
    if (causes.isEmpty()) causes << QStringLiteral("no Qt platform plugin could start");
    const QString line =
        QStringLiteral("%1: cannot open the display: %2\n").arg(ProgramName, causes.join(QStringLiteral("; ")));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Asked to stop at a warning, Qt aborts right after the handler: nothing may wait.
bool WarningsFatal() {
    return qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
}

// What Qt says while a platform plugin fails to open its display: the one line replaces it
// when none opens, and it goes out as usual once one has.
bool AboutThePlatform(const QMessageLogContext& context, const QString& text) {
    return (context.category && std::strncmp(context.category, "qt.qpa.", 7) == 0) ||
           text.startsWith(QLatin1String("Failed to create wl_display"));
}

// The platform's messages held so far, given out as they came.
void GiveOutHeld() {
    for (const TStartMessage& message : *StartMessages) {
        const QMessageLogContext context(message.File.constData(), message.Line, message.Function.constData(),
                                         message.Category.isNull() ? nullptr : message.Category.constData());
        OuterHandler(message.Type, context, message.Text);
    }
    StartMessages->clear();
}

void StartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) CannotOpenDisplay();
    // Qt ends at any other fatal message: what was held goes out before it.
    if (type == QtFatalMsg) GiveOutHeld();
    if (type == QtFatalMsg || WarningsFatal() || !AboutThePlatform(context, text)) {
        OuterHandler(type, context, text);
        return;
    }
    StartMessages->push_back({type, context.category, context.file, context.function, context.line, text});
}

}  // namespace

TDisplayGuard::TDisplayGuard(const char* program) {
    ProgramName = program ? QFileInfo(QString::fromLocal8Bit(program)).fileName() : QStringLiteral("grimstol");
    const QByteArray name = ProgramName.toLocal8Bit().left(sizeof ProgramNameBytes - 1);
    std::memcpy(ProgramNameBytes, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    // A window program's messages are for whoever reads them; a reader that has gone must not
    // end the game.
    std::signal(SIGPIPE, SIG_IGN);
    // Whatever escapes outside every handler: a line, not an abort. Memory that runs out ends
    // the program where it ran out: unwinding from there would take down objects half made.
    std::set_terminate(EndUncaught);
    std::set_new_handler(EndForLackOfMemory);
    const bool descriptorsShort = DescriptorsShort();
    if (descriptorsShort || MemoryShort()) {
        const QString line = QStringLiteral("%1: cannot start: %2\n")
                                 .arg(ProgramName, descriptorsShort ? DescriptorShortage() : MemoryShortage());
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::exit(EXIT_FAILURE);
    }
    StartMessages = new std::vector<TStartMessage>;
    OuterHandler = qInstallMessageHandler(StartHandler);
}

void TDisplayGuard::DisplayOpened() {
    qInstallMessageHandler(OuterHandler);
    GiveOutHeld();
    delete StartMessages;
    StartMessages = nullptr;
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

void EndForLackOfMemory() noexcept {
    WriteLine({ProgramNameBytes, ": out of memory, the program ends\n"});
    std::_Exit(EXIT_FAILURE);
}

}  // namespace grimstol
