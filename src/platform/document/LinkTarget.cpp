/*
 * Turns a link target written in a document into a kind and its payload. The two id prefixes are
 * tried first, and only then is the text read as a strict http or https address with a host.
 * Anything that matches none of them comes back as None, with id 0 and an empty url.
 */
#include "LinkTarget.h"

namespace {

bool idAfter(const QString &target, QLatin1String prefix, int &id)
{
    if (!target.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QString rest = target.mid(prefix.size());
    // Digits with an optional minus only: no blanks, no plus, no other base.
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (!rest[i].isDigit() && !(i == 0 && rest[i] == QLatin1Char('-')))
            return false;
    bool ok = false;
    // An empty rest, a lone minus or a number past the int range gets through the loop but fails
    // here. For example "openfile:99999999999" gives false, and Parse then falls through to the
    // address check, which rejects the scheme.
    id = rest.toInt(&ok);
    return ok;
}

} // namespace

TLinkTarget TLinkTarget::Parse(const QString &target)
{
    TLinkTarget out;
    int id = 0;
    if (idAfter(target, QLatin1String("openfile:"), id)) {
        out.kind = Document;
        out.id = id;
        return out;
    }
    if (idAfter(target, QLatin1String("openpic:"), id)) {
        out.kind = Picture;
        out.id = id;
        return out;
    }
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty() && url.toString(QUrl::FullyEncoded).size() > 0
        && !target.contains(QLatin1Char(' '))) {
        out.kind = Web;
        out.url = url;
    }
    return out;
}
