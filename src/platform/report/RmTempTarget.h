#pragma once
#include <QString>

// A file written beside its target under a temporary name and renamed over the
// target only when it is complete; dropped when the writer fails.
class TRmTempTarget
{
public:
    // Throws ERmError when the target's folder takes no file.
    explicit TRmTempTarget(const QString &target);
    ~TRmTempTarget();
    TRmTempTarget(const TRmTempTarget &) = delete;
    TRmTempTarget &operator=(const TRmTempTarget &) = delete;

    const QString &path() const { return m_temp; }
    // Replaces the target in one step; throws ERmError.
    void commit();

private:
    QString m_target;
    QString m_temp;
    bool m_done = false;
};
