#include "PictureLimits.h"
#include <QImageReader>

namespace PictureLimits {

void AllowInQt()
{
    // Set in the first call; a local static makes every later caller, on any
    // thread, see it set.
    static const bool raised = [] {
        constexpr qint64 mb = (kMaxPixels * 4 + (1 << 20) - 1) >> 20;
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < mb)
            QImageReader::setAllocationLimit(int(mb));
        return true;
    }();
    Q_UNUSED(raised);
}

} // namespace PictureLimits
