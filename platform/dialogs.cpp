#include "platform/dialogs.h"

#include "platform/application.h"

#include <QMessageBox>

namespace grimstol {

void ShowMessage(const QString& text)
{
    const QString title = Application ? Application->Title() : QString();
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
}

int MessageBox(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Ok) ? IdOk : IdCancel;
}

} // namespace grimstol
