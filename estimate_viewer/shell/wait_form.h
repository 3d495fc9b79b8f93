#pragma once
// The small "please wait" window shown while an estimate is read or exported.

#include <QWidget>

class QLabel;

namespace ramiqo {

class TWaitForm : public QWidget {
    Q_OBJECT
public:
    // Shows itself at once, centred on owner (not modal: the owner is
    // disabled by whoever runs the long operation).
    explicit TWaitForm(QWidget* owner);

    void SetText(const QString& text);
    QString Text() const;
    void CentreOnOwner();

    QLabel* Label1 = nullptr;

private:
    QWidget* owner_;
};

}  // namespace ramiqo
