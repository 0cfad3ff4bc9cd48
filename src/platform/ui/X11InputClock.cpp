#include "X11InputClock.h"
#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// Qt links the extension's library but gives us no way to it, and its headers
// are not installed here: its two requests are small enough to send as they are.
xcb_extension_t syncExtension = {"SYNC", 0};

enum : uint8_t { ListSystemCounters = 1, QueryCounter = 5 };

// One request of the extension and its reply (nullptr on an error); `body`
// starts with the four bytes of header that xcb fills in.
QByteArray request(xcb_connection_t *c, uint8_t minor, QByteArray body)
{
    const xcb_protocol_request_t req = {1, &syncExtension, minor, 0};
    iovec parts[3];
    parts[2].iov_base = body.data();
    parts[2].iov_len = size_t(body.size());
    const unsigned int sequence = xcb_send_request(c, 0, parts + 2, &req);
    xcb_generic_error_t *error = nullptr;
    void *reply = xcb_wait_for_reply(c, sequence, &error);
    free(error);
    if (!reply)
        return {};
    const auto *header = static_cast<const xcb_generic_reply_t *>(reply);
    QByteArray out(static_cast<const char *>(reply), qsizetype(32 + 4 * qsizetype(header->length)));
    free(reply);
    return out;
}

template <typename T> T at(const QByteArray &bytes, qsizetype offset)
{
    T value{};
    if (offset >= 0 && offset + qsizetype(sizeof value) <= bytes.size())
        memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// A system counter's id by its name; 0 when the server has none of that name.
uint32_t counter(xcb_connection_t *c, const QByteArray &name)
{
    const QByteArray reply = request(c, ListSystemCounters, QByteArray(4, '\0'));
    const auto count = at<uint32_t>(reply, 8);
    qsizetype offset = 32;
    for (uint32_t i = 0; i < count && offset + 14 <= reply.size(); ++i) {
        // counter (4), resolution (8), name length (2), name, padded to 4
        const auto length = at<uint16_t>(reply, offset + 12);
        if (reply.mid(offset + 14, length) == name)
            return at<uint32_t>(reply, offset);
        offset += (14 + length + 3) & ~qsizetype(3);
    }
    return 0;
}

std::optional<qint64> value(xcb_connection_t *c, uint32_t id)
{
    QByteArray body(8, '\0');
    memcpy(body.data() + 4, &id, 4);
    const QByteArray reply = request(c, QueryCounter, body);
    if (reply.size() < 16)
        return std::nullopt;
    // A 64-bit value as its high (signed) and low halves.
    return (qint64(at<int32_t>(reply, 8)) << 32) | at<uint32_t>(reply, 12);
}

} // namespace

std::optional<X11InputClock::Reading> X11InputClock::Read()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &syncExtension);
    if (!extension || !extension->present)
        return std::nullopt;
    static const uint32_t serverTime = counter(c, "SERVERTIME");
    static const uint32_t idleTime = counter(c, "IDLETIME");
    if (!serverTime || !idleTime)
        return std::nullopt;
    const std::optional<qint64> now = value(c, serverTime);
    const std::optional<qint64> idle = value(c, idleTime);
    if (!now || !idle)
        return std::nullopt;
    return Reading{*now, *now - *idle};
}
