#pragma once
#include <QObject>

// Tells open windows that a customer's budget or favourites are being replaced
// by a transfer (copy of a model budget, budget-file import): before the
// replacement a window commits its pending edits, after it the window reloads.
// Windows never reach into each other; they connect here.
class TCustomerDataNotifier : public QObject
{
    Q_OBJECT
public:
    enum What { Budget = 1, Favourites = 2 };

    static TCustomerDataNotifier &Instance();

    void NotifyReplacing(int khId, int what) { emit KhDataReplacing(khId, what); }
    void NotifyReplaced(int khId, int what) { emit KhDataReplaced(khId, what); }

signals:
    // `what` holds the What flags of the data concerned.
    void KhDataReplacing(int KhID, int what);
    void KhDataReplaced(int KhID, int what);
};
