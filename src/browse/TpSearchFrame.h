#pragma once
#include "SearchBoxFrame.h"

class QComboBox;

// The picture search box: names of library pictures; the picture library
// shows the hits without its tree. Its history "tpls" is shared with the style
// gallery's box, which reloads it on every activation.
class TTpSearchFrame : public TSearchBoxFrame
{
    Q_OBJECT

public:
    explicit TTpSearchFrame(QWidget *parent = nullptr);
    // Reads "tpls" again; a file that cannot be read leaves the entries.
    void ReloadHistory();

    QComboBox *CombTpMc;

protected:
    void Search(const QString &text) override;
};
