/*
 * Flattens a route tree into a list of leaves, one per page, and resolves an address by trying
 * them in turn. The constructor walks the tree once, joining segments and gathering views on the
 * way down, and compiles an expression where the full path holds a ":". match() then only reads
 * that list, so the first fitting page wins even when a later one is more specific.
 */
#include <router/route_tree.h>

namespace norvik::router {

RouteTree::RouteTree(const QList<RouteElement> &routes)
{
    for (const RouteElement &element : routes)
        addLeaves(element, QString(), {});
}

QString RouteTree::joinPath(const QString &parent, const QString &segment)
{
    if (segment.startsWith(QLatin1Char('/')) || parent.isEmpty())
        return segment;
    if (parent.endsWith(QLatin1Char('/')))
        return parent + segment;
    return parent + QLatin1Char('/') + segment;
}

namespace {

// `expression` with its groups made non-capturing: each "(" that opens a plain group
// becomes "(?:"; escaped characters, character classes and groups that already say what
// they are ("(?") stay. Scanned by hand: an expression to do it would be compiled with
// the route tree, before the first page, for the catch-all route alone.
QString nonCapturing(QStringView expression)
{
    QString out;
    out.reserve(expression.size() + 8);
    bool inClass = false;
    for (qsizetype k = 0; k < expression.size(); ++k) {
        const QChar c = expression.at(k);
        out += c;
        // The escaped character is copied along with its backslash, so "\(" is not taken for a
        // group and "\]" does not end a class.
        if (c == QLatin1Char('\\') && k + 1 < expression.size()) {
            out += expression.at(++k);
            continue;
        }
        if (inClass) {
            inClass = c != QLatin1Char(']');
            continue;
        }
        if (c == QLatin1Char('['))
            inClass = true;
        else if (c == QLatin1Char('(') && !(k + 1 < expression.size() && expression.at(k + 1) == QLatin1Char('?')))
            out += QStringLiteral("?:");
    }
    return out;
}

} // namespace

// "/user/:id((a|b)c)" gives the name "id" and an expression whose parameter part is "((?:a|b)c)".
// Each parameter adds one name and one capture, which lets match() pair them by position.
QRegularExpression RouteTree::compile(const QString &pattern, QStringList *names)
{
    QString re = QStringLiteral("^");
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        if (pattern.at(i) != QLatin1Char(':')) {
            qsizetype j = i;
            while (j < n && pattern.at(j) != QLatin1Char(':'))
                ++j;
            re += QRegularExpression::escape(pattern.mid(i, j - i));
            i = j;
            continue;
        }
        // ":name" or ":name(regex)"
        qsizetype j = i + 1;
        // The name ends at the first character that is no letter, digit or underscore: ":id-x" is
        // the parameter "id" followed by the literal "-x".
        while (j < n && (pattern.at(j).isLetterOrNumber() || pattern.at(j) == QLatin1Char('_')))
            ++j;
        if (names)
            names->append(pattern.mid(i + 1, j - i - 1));
        if (j < n && pattern.at(j) == QLatin1Char('(')) {
            // Counts nesting to find the parenthesis that closes the parameter: for "((a|b)c)" the
            // depth goes 1, 2, 1, 0.
            int depth = 0;
            qsizetype k = j;
            for (; k < n; ++k) {
                const QChar c = pattern.at(k);
                if (c == QLatin1Char('\\')) {
                    ++k;
                    continue;
                }
                if (c == QLatin1Char('('))
                    ++depth;
                else if (c == QLatin1Char(')') && --depth == 0)
                    break;
            }
            // The parameter's own expression is one capture; its inner groups do not capture.
            re += QStringLiteral("(") + nonCapturing(QStringView(pattern).mid(j + 1, k - j - 1)) + QStringLiteral(")");
            i = k + 1;
        } else {
            re += QStringLiteral("([^/]+)");
            i = j;
        }
    }
    re += QStringLiteral("$");
    // The option lets \w and \d in a parameter's expression match beyond ASCII.
    return QRegularExpression(re, QRegularExpression::UseUnicodePropertiesOption);
}

// The chain is taken by value, so views added for one child do not reach its siblings. A nested
// element without children adds no leaf.
void RouteTree::addLeaves(const RouteElement &element, const QString &parentPath, QList<QUrl> chain)
{
    const QString full = joinPath(parentPath, element.path);
    if (!element.view.isEmpty())
        chain.append(element.view);
    if (element.kind == RouteElement::Kind::Page) {
        Leaf leaf;
        leaf.pattern = full;
        leaf.literal = !full.contains(QLatin1Char(':'));
        if (!leaf.literal)
            leaf.regex = compile(full, &leaf.names);
        leaf.chain = chain;
        m_leaves.append(std::move(leaf));
        return;
    }
    for (const RouteElement &child : element.children)
        addLeaves(child, full, chain);
}

RouteMatch RouteTree::match(const QString &address) const
{
    // The query and fragment do not take part in matching; a trailing "/" is ignored.
    QString path = address;
    // Cut before the slashes are trimmed: "/a/?x=1" becomes "/a/", then "/a". A lone "/" stays.
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path.at(i) == QLatin1Char('?') || path.at(i) == QLatin1Char('#')) {
            path.truncate(i);
            break;
        }
    }
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const Leaf &leaf : m_leaves) {
        const QRegularExpressionMatch m = leaf.literal ? QRegularExpressionMatch() : leaf.regex.match(path);
        if (leaf.literal ? path != leaf.pattern : !m.hasMatch())
            continue;
        RouteMatch result;
        result.matched = true;
        result.chain = leaf.chain;
        result.pattern = leaf.pattern;
        // Capture 0 is the whole match, so name i belongs to capture i + 1. Should a name occur
        // twice in a pattern, the later value replaces the earlier.
        for (qsizetype i = 0; i < leaf.names.size(); ++i)
            result.params.insert(leaf.names.at(i), m.captured(int(i) + 1));
        return result;
    }
    return {};
}

QStringList RouteTree::patterns() const
{
    QStringList out;
    for (const Leaf &leaf : m_leaves)
        out.append(leaf.pattern);
    return out;
}

} // namespace norvik::router
