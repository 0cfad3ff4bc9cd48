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
};

extern TMainForm *MainForm;
