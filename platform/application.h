// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The application object: owns the forms, runs the event loop, shows the
// errors that escape event handlers and ends the program on request.

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace grimstol {

class Exception;

// What a component's handlers receive as their sender.
using TObject = QObject;

class TApplication : public QApplication {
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

    // The modal error box with the message, titled with Title(). While one
    // is open, further errors are not shown.
    void ShowException(const QString& message);
    bool ErrorBoxOpen() const { return errorBoxOpen_; }

    // Shows the error held by error: an Exception's message, any other
    // error's what(), or an empty text.
    void HandleException(const std::exception_ptr& error);

    // The program file's name without its folder, cut before its first full
    // stop, with every letter after the first in lower case.
    const QString& Title() const { return title_; }

    QWidget* MainForm() const { return mainForm_; }

    // The last net: errors thrown outside Dispatch are shown, not fatal.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void AddForm(QWidget* form);
    void RunCreate(QWidget* form);

    QString title_;
    QWidget* mainForm_ = nullptr;
    std::vector<std::unique_ptr<QWidget>> forms_;
    bool terminated_ = false;
    bool errorBoxOpen_ = false;
};

// The one application object, null until it is constructed.
extern TApplication* Application;

QString TitleFromFileName(const QString& path);

// The message an error shows: an Exception's message, another error's what(),
// an empty text for anything else.
QString ErrorMessage(const std::exception_ptr& error);

// Runs one event handler. An error escaping it ends the handler there and is
// shown by the application; the program goes on with the next event.
template <class F>
void Dispatch(F&& handler) noexcept {
    std::exception_ptr error;
    try {
        std::forward<F>(handler)();
    } catch (...) {
        error = std::current_exception();
    }
    // Shown outside the catch block: the box runs a nested event loop.
    if (error && Application) Application->HandleException(error);
}

template <class TFormClass, class... TArgs>
void TApplication::CreateForm(TFormClass*& reference, TArgs&&... args) {
    reference = nullptr;
    TFormClass* form = new TFormClass(std::forward<TArgs>(args)...);
    reference = form;
    AddForm(form);
    RunCreate(form);
}

}  // namespace grimstol
