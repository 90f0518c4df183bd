// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The application object: owns the forms, runs the event loop, shows the
// errors that escape event handlers and ends the program on request, or on
// an error that escapes Qt's own dispatch.

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>

#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace grimstol {

class Exception;

// What a component's handlers receive as their sender.
using TObject = QObject;

// Held by TApplication ahead of QApplication. Started short of descriptors or memory, the
// program says so in one line and ends with status 1 before Qt can fail half-way; where no
// display can be opened, Qt would abort with a core dump, and the program names why in one
// line instead. A closed pipe on any output is ignored from here on.
class TDisplayGuard {
protected:
    explicit TDisplayGuard(const char* program);
    // What Qt said while it opened the display goes out as usual.
    void DisplayOpened();
};

class TApplication : private TDisplayGuard, public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Nothing of the game depends on it; kept so that start-up reads as it should.
    void Initialize() {}

    // Constructs the form, stores it in reference, then runs its OnCreate,
    // so that OnCreate and every later handler can reach the form through
    // reference. The first form becomes the main form. When construction
    // fails, reference is null.
    template <class TFormClass, class... TArgs>
    void CreateForm(TFormClass*& reference, TArgs&&... args);

    // Shows the main form and runs the event loop until the end is requested.
    void Run();

    // Asks the event loop to end once control is back in it; returns at once.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Loads Qt's own translations for the system's locale, so that the
    // buttons of the boxes read as the rest of the desktop does. False when
    // there are none for it.
    bool LoadTranslations();

    // The modal error box with the message, titled with Title(). While one
    // is open, further errors are not shown.
    void ShowException(const QString& message);
    bool ErrorBoxOpen() const { return errorBoxOpen_; }

    // Shows the error that escaped handler: an Exception's message, any
    // other error's what(), or an empty text. An error that repeats the box
    // just closed, from the same handler, is not shown again until that
    // handler has once run to its end: a failure on every tick would
    // otherwise open the next box as soon as the last is closed, and the
    // window would never take input again.
    void HandleException(const std::exception_ptr& error, const QObject* handler = nullptr);
    // handler ran to its end without an error.
    void HandlerEnded(const QObject* handler);

    // The program file's name without its folder, cut before its first full
    // stop, with every letter after the first in lower case.
    const QString& Title() const { return title_; }

    QWidget* MainForm() const { return mainForm_; }

    // The last net. Every handler of ours catches in Dispatch, so an error
    // that gets here has unwound through Qt's own dispatch, which Qt does not
    // support: nobody can vouch for the state it left. The error is written on
    // standard error and the program ends at once with status 1, without
    // allocating: the error may be that memory ran out.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void AddForm(std::unique_ptr<QWidget> form);
    void RunCreate(QWidget* form);

    QString title_;
    QWidget* mainForm_ = nullptr;
    std::vector<std::unique_ptr<QWidget>> forms_;
    bool terminated_ = false;
    bool errorBoxOpen_ = false;

    // The last error box shown, held back from showing again.
    struct THeldError {
        bool Held = false;
        const QObject* Handler = nullptr;
        QPointer<const QObject> Alive;  // a new handler may take a gone one's address
        QString Text;
    } held_;
};

// The one application object, null until it is constructed.
extern TApplication* Application;

QString TitleFromFileName(const QString& path);

// The program's last line: its name, the parts, and the end with status 1. Written with
// write(2) alone from what is already there, so it holds where memory has run out, and nothing
// is taken down on the way.
[[noreturn]] void EndWithLine(std::initializer_list<const char*> parts) noexcept;

// That line for memory that ran out.
[[noreturn]] void EndForLackOfMemory() noexcept;

// The message an error shows: an Exception's message, another error's what(),
// an empty text for anything else.
QString ErrorMessage(const std::exception_ptr& error);

// Runs one event handler of the component handler. An error escaping it ends
// the handler there and is shown by the application; the program goes on
// with the next event.
template <class F>
void Dispatch(const QObject* handler, F&& run) noexcept {
    std::exception_ptr error;
    try {
        std::forward<F>(run)();
    } catch (...) {
        error = std::current_exception();
    }
    if (!Application) return;
    // Shown outside the catch block: the box runs a nested event loop.
    if (error)
        Application->HandleException(error, handler);
    else
        Application->HandlerEnded(handler);
}

template <class TFormClass, class... TArgs>
void TApplication::CreateForm(TFormClass*& reference, TArgs&&... args) {
    reference = nullptr;
    auto form = std::make_unique<TFormClass>(std::forward<TArgs>(args)...);
    TFormClass* made = form.get();
    reference = made;
    try {
        AddForm(std::move(form));
    } catch (...) {
        reference = nullptr;
        throw;
    }
    RunCreate(made);
}

}  // namespace grimstol
