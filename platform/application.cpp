// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/forms.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>

namespace grimstol {

TApplication* Application = nullptr;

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

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    title_ = TitleFromFileName(QCoreApplication::applicationFilePath());
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(QWidget* form) {
    forms_.emplace_back(form);
    if (!mainForm_) mainForm_ = form;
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

void TApplication::ShowException(const QString& message) {
    // A failure that repeats on every frame would stack a box per tick.
    if (errorBoxOpen_) return;
    errorBoxOpen_ = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{errorBoxOpen_};
    QMessageBox box(QMessageBox::Critical, title_, message, QMessageBox::Ok);
    RunModal(box);
}

void TApplication::HandleException(const std::exception_ptr& error) { ShowException(ErrorMessage(error)); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr error;
    bool result = false;
    try {
        result = QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) HandleException(error);
    return result;
}

}  // namespace grimstol
