#include "platform/dialogs.h"

#include "platform/application.h"

#include <QMessageBox>

#include <QApplication>
#include <QPointer>

namespace grimstol {

void RunModal(QMessageBox& box)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    box.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
}

void ShowMessage(const QString& text)
{
    const QString title = Application ? Application->Title() : QString();
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    RunModal(box);
}

int MessageBox(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    RunModal(box);
    return box.clickedButton() == box.button(QMessageBox::Ok) ? IdOk : IdCancel;
}

} // namespace grimstol
