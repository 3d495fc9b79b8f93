#include "wait_form.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ramiqo {

TWaitForm::TWaitForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner)
{
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(QStringLiteral("Ramiqo"));
    setFixedSize(318, 63);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Label1 = new QLabel(QStringLiteral("Moment, inlezen CUF ...."), this);
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);

    CentreOnOwner();
    show();
}

void TWaitForm::SetText(const QString& text)
{
    Label1->setText(text);
}

QString TWaitForm::Text() const
{
    return Label1->text();
}

void TWaitForm::CentreOnOwner()
{
    if (!owner_) return;
    const QRect o = owner_->frameGeometry();
    move(o.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace ramiqo
