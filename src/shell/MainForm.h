#pragma once
#include <QWidget>
#include <functional>

class FlashMenu;

// The main window: no frame, the whole work area, filled by the main menu whose
// commands it carries out.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    // Where the menu's commands lead; the entry wires them to the windows.
    struct Targets
    {
        std::function<void(const QString &code)> showCategory;  // "yangbanfenlei"
        std::function<void(int khId)> openFavourites;            // "woxuanwoxing"
        std::function<void()> showCustomers;                     // "bangzhu"
        std::function<void()> showLibrary;                       // "jichengziliaoku"
    };

    explicit TMainForm(QWidget *parent = nullptr);

    FlashMenu *ShockwaveFlash1 = nullptr;
    Targets targets;

    void FormCreate();
    void ShockwaveFlash1FSCommand(const QString &command, const QString &args);
    void LoadCurrentCustomer();
    // Once the data module stands: the categories join the menu and it starts.
    void StartMenu();
    // The menu's layout file beside the program.
    static QString menuFile();
    // Said in the error box when the menu's layout cannot be read.
    static QString menuFailureText(const QString &fileName, const QString &reason);
    // Shown in place of the categories when the library is not open.
    static QString noLibraryNotice();

protected:
    // Closing the main window, by "tuichu" or by the window manager, ends the
    // program even while other windows are open.
    void closeEvent(QCloseEvent *event) override;
    // Escape ends the program when the menu could not be drawn.
    void keyPressEvent(QKeyEvent *event) override;
};

extern TMainForm *MainForm;
