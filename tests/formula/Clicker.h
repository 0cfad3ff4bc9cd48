#pragma once
#include <QObject>

// A control with a parameterless signal, for linking a formula component to it.
class Clicker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void click() { emit clicked(); }
signals:
    void clicked();
    void moved(int x);
};
