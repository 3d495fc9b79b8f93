#pragma once
// TForm1, the one window of Tesloka: the chooser bar, the check tree of the
// chosen table, the information panel and the status bar.

#include "class_tree_model.h"
#include "tesloka_settings.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QTreeView;
class QWebEngineProfile;
class QWebEngineView;

namespace tesloka {

// The tree view as the window shows it: one check box per entry, not editable,
// sideways scrolling for long captions.
void SetUpCheckTree(QTreeView* view, ClassTreeModel* model);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        QString iniFile;      // empty: Tesloka.ini in the user's configuration folder
        bool browser = true;  // the information panel (tests go without)
    };

    TForm1();
    explicit TForm1(Options options);
    ~TForm1() override;

    const ClassTreeModel& model() const { return *model_; }
    QString infoUrl() const { return _InfoUrl; }
    QTreeView* tree() const { return AdvCheckTreeView1; }

    // Decides, for a navigation the information panel starts, whether the panel
    // follows it; other addresses go to the user's browser.
    bool WVBrowser1NavigationStarting(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    void BuildBrowser();
    void LoadIni();
    void SaveIni();

    void ComboBox1Change();
    void CheckBox1Click();
    void LoadTreeView(const QString& Filename);
    void UpdateButtons();
    void Button1Click();
    void Button3Click();
    void CopyToClip();
    void Button4Click();
    void setInfoPage();
    void SetInfoUrlFromChoice();
    void ShowInfoUrl();
    void Timer1Timer();
    // The update offer: asked once, one second after the window is shown.
    void OfferUpdate();

    Options options_;
    QString _InfoUrl;
    QString _UpdateUrl;
    QString _IniFile;
    bool _ShowReserved = false;
    bool shownOnce_ = false;

    ClassTreeModel* model_ = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QPushButton* Button4 = nullptr;
    QWidget* Panel2 = nullptr;
    QTreeView* AdvCheckTreeView1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QWidget* Panel3 = nullptr;
    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* WVBrowser1 = nullptr;
    QLabel* StatusPanel = nullptr;
    QTimer* Timer1 = nullptr;
};

}  // namespace tesloka
