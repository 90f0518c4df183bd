// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/forms.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <unistd.h>
#include <utility>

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

// What the C library's and the display libraries' own lines said while Qt
// opened the display (libwayland writes straight to standard error): held
// back, and given out as they were once the display is open.
int SavedStderr = -1;
std::FILE* HeldStderr = nullptr;

void HoldStderr() {
    std::fflush(stderr);
    SavedStderr = dup(STDERR_FILENO);
    HeldStderr = SavedStderr >= 0 ? std::tmpfile() : nullptr;
    if (HeldStderr) {
        dup2(fileno(HeldStderr), STDERR_FILENO);
    } else if (SavedStderr >= 0) {
        close(SavedStderr);
        SavedStderr = -1;
    }
}

// Standard error back where it was; what was held goes out there when shown.
void ReleaseStderr(bool shown) {
    if (!HeldStderr) return;
    std::fflush(stderr);
    dup2(SavedStderr, STDERR_FILENO);
    close(SavedStderr);
    if (shown) {
        QFile held;
        if (held.open(fileno(HeldStderr), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && held.seek(0)) {
            const QByteArray lines = held.readAll();
            std::fwrite(lines.constData(), 1, static_cast<std::size_t>(lines.size()), stderr);
            std::fflush(stderr);
        }
    }
    std::fclose(HeldStderr);
    HeldStderr = nullptr;
    SavedStderr = -1;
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
    ReleaseStderr(false);
    static const QRegularExpression missing(QStringLiteral("Could not find the Qt platform plugin \"([^\"]+)\""));
    static const QRegularExpression failed(QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    QStringList causes;
    for (const TStartMessage& message : *StartMessages) {
        for (const auto& [pattern, isMissing] : {std::pair{&missing, true}, std::pair{&failed, false}}) {
            const QRegularExpressionMatch match = pattern->match(message.Text);
            if (!match.hasMatch()) continue;
            const QString cause = WhyNot(match.captured(1), isMissing);
            if (!causes.contains(cause)) causes << cause;
        }
    }
    if (causes.isEmpty()) causes << QStringLiteral("no Qt platform plugin could start");
    const QString line =
        QStringLiteral("%1: cannot open the display: %2\n").arg(ProgramName, causes.join(QStringLiteral("; ")));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void StartHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartMessages->push_back({type, context.category, context.file, context.function, context.line, text});
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) CannotOpenDisplay();
    if (type == QtFatalMsg) OuterHandler(type, context, text);
}

// The message, or a word that there is none.
QString ErrorText(const std::exception_ptr& error) {
    const QString message = ErrorMessage(error);
    return message.isEmpty() ? QStringLiteral("(no message)") : message;
}

}  // namespace

TDisplayGuard::TDisplayGuard(const char* program) {
    ProgramName = program ? QFileInfo(QString::fromLocal8Bit(program)).fileName() : QStringLiteral("grimstol");
    StartMessages = new std::vector<TStartMessage>;
    HoldStderr();
    OuterHandler = qInstallMessageHandler(StartHandler);
}

void TDisplayGuard::DisplayOpened() {
    ReleaseStderr(true);
    qInstallMessageHandler(OuterHandler);
    for (const TStartMessage& message : *StartMessages) {
        if (message.Type == QtFatalMsg) continue;
        const QMessageLogContext context(message.File.constData(), message.Line, message.Function.constData(),
                                         message.Category.isNull() ? nullptr : message.Category.constData());
        OuterHandler(message.Type, context, message.Text);
    }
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
    // Qt reads no font before the first text is measured: still in time.
    UseFontConfiguration();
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
        const QString line = QStringLiteral("%1: an error escaped the event loop, the program ends: %2\n")
                                 .arg(ProgramName, ErrorText(std::current_exception()));
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // Not back into Qt, and no destructors run on a state nobody can vouch for.
        std::_Exit(EXIT_FAILURE);
    }
}

}  // namespace grimstol
