#pragma once
#include <QString>

class QApplication;

// The look of every window: a style sheet carried inside the program, compressed,
// under the name "skin.ini", and the fonts that stand in for the Windows ones.
class Skin
{
public:
    // The stored name of the skin inside the program.
    static QString storedName();
    // Inflates the stored skin; throws std::runtime_error when the data is damaged.
    static QString styleSheet();
    // Installs fonts and style sheet on the application.
    static void apply(QApplication &app);
    // The family that stands in for a Windows font name ("宋体", "黑体", "楷体",
    // "楷体_GB2312", "Arial", "Symbol").
    static QString family(const QString &windowsName);
};
