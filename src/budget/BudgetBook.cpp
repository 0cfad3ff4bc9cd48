/*
 * Builds the printed budget book of one customer. Prepare loads the template and reads the XtCs
 * settings to choose the material classes. It then fills the three datasets the constructor
 * attached to the report: items with their computed costs, merged material lines, and the fee
 * table. Finally it lays the report out. FillItems returns the material and labour totals, which
 * FillFeeTable uses both as rows 1 and 2 and as inputs to every fee formula, so the items must be
 * filled first. Print wraps all of this with the customer check and puts any RzError in a message
 * box.
 */
#include "BudgetBook.h"
#include "CustomerGuard.h"
#include "BudgetBookError.h"
#include "BudgetBookRows.h"
#include "BudgetStore.h"
#include "Database.h"
#include "RmError.h"
#include "SkinMessage.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QDir>
#include <QFileInfo>

const QString TBudgetBook::kTitle = QStringLiteral("工程项目预算书");
const QString TBudgetBook::kTemplateDamaged = QStringLiteral("预算书模板文件损坏，请重新安装软件！");

namespace {

// Classes 1 to 4 get their printed names; any other class number gives an empty ClSxMc.
QString className(int cls)
{
    switch (cls) {
    case 1: return QStringLiteral("★材");
    case 2: return QStringLiteral("主材");
    case 3: return QStringLiteral("辅材");
    case 4: return QStringLiteral("人工");
    default: return QString();
    }
}

// The columns of the first `count` fields, by name, looked up once per result
// (DbError for one the rows lack).
std::vector<int> sourceColumns(const DbResult &r, const QList<FieldDef> &fields, int count)
{
    // Only the first count fields are looked up here; the fields after them are computed and
    // appended by the caller, so count must equal the number of fields read from the rows.
    std::vector<int> columns;
    columns.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        columns.push_back(r.column(fields[i].name));
    return columns;
}

// A row's copied values, room left for the computed fields.
QVariantList copiedValues(const QVariantList &row, const std::vector<int> &columns, qsizetype fields)
{
    // Reserving the full field count leaves room for the computed values appended afterwards
    // without a reallocation.
    QVariantList values;
    values.reserve(fields);
    for (int c : columns)
        values << row[c];
    return values;
}

// Fields of the two datasets by their place in the field lists below.
constexpr int kItemQuantity = 6;    // XmGcl, then ZyZcHj, ZcHj, FcHj
constexpr int kItemLabourCost = 10; // RgHj
constexpr int kLinePrice = 2;       // ClDj
constexpr int kLineDiscount = 3;    // ClZk
constexpr int kLineAmount = 11;     // ClSlHj

} // namespace

QString TBudgetBook::TemplateFile()
{
    return QDir(uPubDefine::AssetDir()).filePath(QStringLiteral("BudgBook.rmf"));
}

TBudgetBook::Settings TBudgetBook::ReadSettings(const Database &db)
{
    // Only the first row counts; an empty XtCs table returns the default Settings, which prints no
    // class through the flags.
    const DbResult r = db.query(QStringLiteral("SELECT YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg FROM XtCs LIMIT 1"));
    Settings s;
    if (r.isEmpty())
        return s;
    s.title = r.field(0, 0).asText();
    s.note = r.field(0, 1).asText();
    s.zyZc = r.field(0, 2).asInt();
    s.zc = r.field(0, 3).asInt();
    s.fc = r.field(0, 4).asInt();
    s.rg = r.field(0, 5).asInt();
    return s;
}

QList<int> TBudgetBook::PrintedClasses(Window window, int edition, const Settings &settings)
{
    // Edition 0 prints class 1 alone, whatever the window or the flags say.
    if (edition == 0)
        return {1};
    if (edition == 1 && window == Window::Favourites)
        return {1, 2, 3, 4};
    QList<int> classes;
    const int flags[] = {settings.zyZc, settings.zc, settings.fc, settings.rg};
    // Each positive flag adds its class: zyZc 1, zc 0, fc 2 and rg 0 give {1, 3}.
    for (int i = 0; i < 4; ++i)
        if (flags[i] > 0)
            classes << i + 1;
    return classes;
}

void TBudgetBook::RegisterFormats(TRmFormats &formats)
{
    // Money is stored as integer fen: 12345 displays through formatFen and exports as 123.45; NULL
    // has no numeric value.
    formats.add(QStringLiteral("money"), TRmFormat{
        [](const QVariant &v) { return Money::formatFen(v); },
        [](const QVariant &v) -> std::optional<double> {
            if (v.isNull())
                return std::nullopt;
            return double(v.toLongLong()) / 100.0;
        },
        QStringLiteral("0.00")});
    formats.add(QStringLiteral("qty"), TRmFormat{
        [](const QVariant &v) { return v.isNull() ? QString() : Money::formatQty(Money::Qty::fromRaw(v.toLongLong())); },
        [](const QVariant &v) -> std::optional<double> {
            if (v.isNull())
                return std::nullopt;
            // Below 2^53 the raw value is exact and one division rounds as the
            // decimal text would read back; beyond, read the text.
            const qint64 raw = v.toLongLong();
            // Doubles hold every integer up to 2^53 exactly, so inside that range a single
            // division is exact enough; a larger raw value goes through its decimal text.
            if (raw >= -(qint64(1) << 53) && raw <= (qint64(1) << 53))
                return double(raw) / double(Money::Qty::kScale);
            return Money::formatQty(Money::Qty::fromRaw(raw)).toDouble();
        },
        QStringLiteral("General")});
    formats.add(QStringLiteral("discount"), TRmFormat{
        [](const QVariant &v) { return Money::formatDiscount(Money::storedDiscount(v)); },
        [](const QVariant &v) -> std::optional<double> {
            // A stored discount at or above Money::kNoDiscount has no numeric value; otherwise 85
            // becomes 0.85.
            const qint64 discount = Money::storedDiscount(v);
            if (discount >= Money::kNoDiscount)
                return std::nullopt;
            return double(discount) / 100.0;
        },
        QStringLiteral("General")});
}

void TBudgetBook::FillFeeTable(ClientDataSet &fees, const Database &db, THalComp &comp, TFeeAmounts::Totals totals)
{
    const QList<FieldDef> fields{{QStringLiteral("SfXmBh"), FieldType::Integer},
                                 {QStringLiteral("SfXmMc"), FieldType::Text},
                                 {QStringLiteral("SfXmGs"), FieldType::Text},
                                 {QStringLiteral("SfXmJe"), FieldType::Money}};
    std::vector<QVariantList> rows;
    const QString material = QStringLiteral("材料费"), labour = QStringLiteral("人工费");
    // The two totals are checked before they become rows, and their sum is checked before any fee
    // item is added to it.
    TFeeAmounts::CheckAmount(material, totals.material);
    TFeeAmounts::CheckAmount(labour, totals.labour);
    rows.push_back({1, material, QString(), totals.material});
    rows.push_back({2, labour, QString(), totals.labour});
    const QString total = QStringLiteral("工程总造价");
    Money::Fen sum = totals.material + totals.labour;
    TFeeAmounts::CheckAmount(total, sum);
    const DbResult items =
        db.query(QStringLiteral("SELECT SfXmBh, SfXmMc, SfXmGs FROM GcSfXm WHERE DyBz = 1 ORDER BY SfXmBh"));
    for (int i = 0; i < items.recordCount(); ++i) {
        const QString name = items.field(i, 1).asText();
        const QString formula = items.field(i, 2).asText();
        // Every formula is evaluated against the material and labour totals, not against the
        // running sum of earlier fee items.
        const Money::Fen amount = TFeeAmounts::EvaluateFeeFormula(comp, totals.material, totals.labour, formula, name);
        rows.push_back({items.field(i, 0).asInt64(), name, formula, amount});
        // Each term is below the limit and so is the sum at every step: it
        // cannot overflow.
        sum += amount;
        TFeeAmounts::CheckAmount(total, sum);
    }
    // The dataset is closed before loading, so each call replaces the previous rows instead of
    // adding to them.
    fees.close();
    fees.loadData(fields, std::move(rows));
}

TBudgetBook::TBudgetBook(const Database &db) : m_db(db)
{
    // The dataset names must match the ones the template refers to; a name the template uses but
    // the book lacks makes preparing throw ERmError.
    RegisterFormats(m_report.Formats());
    m_report.AttachDataSet(QStringLiteral("RMDBDataSet1"), TRmDataSet(m_items));
    m_report.AttachDataSet(QStringLiteral("RMDBDataSet2"), TRmDataSet(m_materials));
    m_report.AttachDataSet(QStringLiteral("RMDBDataSet3"), TRmDataSet(m_fees));
}

void TBudgetBook::Prepare(int khId, Window window, int edition, const std::optional<Customer> &boxes,
                          const QString &templateFile, Layout layout)
{
    // A missing file and a file that fails to load both end in the same kTemplateDamaged message.
    if (!QFileInfo(templateFile).isFile())
        throw TBudgetBookError(kTemplateDamaged);
    try {
        m_report.LoadFromFile(templateFile);
    } catch (const ERmError &) {
        throw TBudgetBookError(kTemplateDamaged);
    }
    m_report.SetTitle(kTitle);
    const Settings settings = ReadSettings(m_db);
    const QList<int> classes = PrintedClasses(window, edition, settings);
    uPubutils::SetReportMemo(m_report, QStringLiteral("MemTitle"), settings.title);
    uPubutils::SetReportMemo(m_report, QStringLiteral("MemNote"), settings.note);
    // The customer boxes fill the template memos only in the customer records window and only when
    // they are given; otherwise those memos keep the template's text.
    if (window == Window::CustomerRecords && boxes) {
        uPubutils::SetReportMemo(m_report, QStringLiteral("MemKhBh"), boxes->code);
        uPubutils::SetReportMemo(m_report, QStringLiteral("MemKhXm"), boxes->name);
        uPubutils::SetReportMemo(m_report, QStringLiteral("MemKhDh"), boxes->phone);
        uPubutils::SetReportMemo(m_report, QStringLiteral("MemKhDz"), boxes->address);
    }
    // Rows are read as the customer khId's budget, and only the given classes are merged into
    // material lines.
    TBudgetBookRows rows = TBudgetBookRows::Read(TBudgetStore(m_db, TBudgetOwner::Customer(khId)), classes);
    m_totals = FillItems(m_items, std::move(rows.Items));
    // With no printed class the page at index 1 is removed and the materials dataset is not
    // filled.
    if (classes.isEmpty())
        m_report.DeletePage(1);
    else
        FillMaterials(m_materials, rows.Materials);
    // Must run after FillItems, because m_totals comes from it.
    FillFeeTable(m_fees, m_db, m_comp, m_totals);
    try {
        if (layout == Layout::FirstPageFirst)
            m_report.PrepareFirstPage();
        else
            m_report.PrepareReport();
    } catch (const ERmError &) {
        // The template names data the book does not have.
        throw TBudgetBookError(kTemplateDamaged);
    }
}

TFeeAmounts::Totals TBudgetBook::FillItems(ClientDataSet &items, DbResult r)
{
    const QList<FieldDef> fields{
        {QStringLiteral("FxID"), FieldType::Integer}, {QStringLiteral("FxMc"), FieldType::Text},
        {QStringLiteral("XmID"), FieldType::Integer}, {QStringLiteral("XmDm"), FieldType::Text},
        {QStringLiteral("XmMc"), FieldType::Text},    {QStringLiteral("XmDw"), FieldType::Text},
        {QStringLiteral("XmGcl"), FieldType::Quantity}, {QStringLiteral("ZyZcHj"), FieldType::Money},
        {QStringLiteral("ZcHj"), FieldType::Money},   {QStringLiteral("FcHj"), FieldType::Money},
        {QStringLiteral("RgHj"), FieldType::Money},   {QStringLiteral("XmBz"), FieldType::Text},
        // Per-unit material cost, the material and labour parts and the item amount.
        {QStringLiteral("ClDj"), FieldType::Money},   {QStringLiteral("ClJe"), FieldType::Money},
        {QStringLiteral("RgJe"), FieldType::Money},   {QStringLiteral("XmHj"), FieldType::Money}};
    // Twelve fields are copied from the rows; the four after them (ClDj, ClJe, RgJe, XmHj) are
    // computed per row.
    const std::vector<int> copied = sourceColumns(r, fields, 12);
    // Rows whose columns are already the fields' own, as TBudgetBookRows
    // reads them, only take the computed ones on.
    bool inPlace = size_t(r.columns().size()) == copied.size();
    for (size_t i = 0; i < copied.size(); ++i)
        inPlace = inPlace && copied[i] == int(i);
    // Column places are found before takeRows, since after it the result no longer holds the rows.
    const TBudgetItemCosts::Columns columns = TBudgetItemCosts::Columns::Of(r);
    const int xmColumn = r.column(QStringLiteral("XmID"));
    std::vector<QVariantList> rows = r.takeRows();
    QList<TBudgetItemCosts> costs;
    costs.reserve(qsizetype(rows.size()));
    for (QVariantList &row : rows) {
        // A row with NULL XmID is a section without items: its computed fields stay NULL and it
        // adds nothing to the totals.
        const bool noItem = row[xmColumn].isNull();
        // Costs are read from the original row, before copiedValues reorders it.
        const TBudgetItemCosts c = TBudgetItemCosts::FromRow(columns, row);
        const Money::ItemAmountParts parts = c.Parts();
        if (!inPlace)
            row = copiedValues(row, copied, fields.size());
        // An item's NULL quantity or cost reads as 0, in the book as everywhere.
        if (!noItem)
            for (int f = kItemQuantity; f <= kItemLabourCost; ++f)
                if (row[f].isNull())
                    row[f] = qint64(0);
        const auto money = [noItem](Money::Fen fen) { return noItem ? QVariant() : QVariant(fen); };
        row.reserve(fields.size());
        // The computed values are appended in field order: per-unit material cost, then the
        // material part, the labour part and the item total.
        row << money(c.Material()) << money(parts.material) << money(parts.labour) << money(parts.total());
        if (!noItem)
            costs << c;
    }
    items.close();
    items.loadData(fields, std::move(rows));
    // The totals come from the item costs alone, never from the material page.
    return TFeeAmounts::MaterialAndLabour(costs);
}

void TBudgetBook::FillMaterials(ClientDataSet &materials, const DbResult &r)
{
    const QList<FieldDef> fields{
        {QStringLiteral("KhID"), FieldType::Integer}, {QStringLiteral("ClMc"), FieldType::Text},
        {QStringLiteral("ClDj"), FieldType::Money},   {QStringLiteral("ClZk"), FieldType::Integer},
        {QStringLiteral("ClDw"), FieldType::Text},    {QStringLiteral("ClPp"), FieldType::Text},
        {QStringLiteral("ClGg"), FieldType::Text},    {QStringLiteral("ClCd"), FieldType::Text},
        {QStringLiteral("ClBz"), FieldType::Text},    {QStringLiteral("ClDl"), FieldType::Integer},
        {QStringLiteral("ClSx"), FieldType::Integer}, {QStringLiteral("ClSlHj"), FieldType::Quantity},
        {QStringLiteral("LbMc"), FieldType::Text},
        // The class's name and the merged line's cost, which the page's totals
        // add once as material (classes 1 to 3) and once as labour.
        {QStringLiteral("ClSxMc"), FieldType::Text},  {QStringLiteral("ClJe"), FieldType::Money},
        {QStringLiteral("ClJeCl"), FieldType::Money}, {QStringLiteral("ClJeRg"), FieldType::Money}};
    // Thirteen fields are copied; ClSxMc, ClJe, ClJeCl and ClJeRg are computed.
    const std::vector<int> copied = sourceColumns(r, fields, 13);
    const int classColumn = r.column(QStringLiteral("ClSx"));
    const int priceColumn = r.column(QStringLiteral("ClDj"));
    const int amountColumn = r.column(QStringLiteral("ClSlHj"));
    const int discountColumn = r.column(QStringLiteral("ClZk"));
    std::vector<QVariantList> rows;
    rows.reserve(r.recordCount());
    for (const QVariantList &row : r.rows()) {
        QVariantList values = copiedValues(row, copied, fields.size());
        // A NULL price, discount or amount reads as 0, as the cost takes it.
        for (int f : {kLinePrice, kLineDiscount, kLineAmount})
            if (values[f].isNull())
                values[f] = qint64(0);
        const int cls = row[classColumn].toInt();
        // The cost is taken from the source row by column, with the discount read through
        // storedDiscount, the same way the copied ClZk is read.
        const Money::Fen cost = Money::lineCost(row[priceColumn].toLongLong(),
                                                Money::Qty::fromRaw(row[amountColumn].toLongLong()),
                                                Money::storedDiscount(row[discountColumn]));
        // The cost of a class-4 line goes to ClJeRg and any other line's cost to ClJeCl. A class-2
        // line costing 500 gets ClJe 500, ClJeCl 500 and a NULL ClJeRg.
        const bool labour = cls == 4;
        values << className(cls) << cost << (labour ? QVariant() : QVariant(cost))
               << (labour ? QVariant(cost) : QVariant());
        rows.push_back(std::move(values));
    }
    materials.close();
    materials.loadData(fields, std::move(rows));
}

bool TBudgetBook::Print(QWidget *parent, const Database &db, int khId, Window window, int edition,
                        const std::optional<Customer> &boxes)
{
    // When the customer check fails, nothing is prepared and false is returned.
    if (!TCustomerGuard::Check(khId))
        return false;
    TBudgetBook book(db);
    try {
        // The first page is laid out before the preview opens; the rest of the book follows on a
        // worker thread.
        book.Prepare(khId, window, edition, boxes, TemplateFile(), Layout::FirstPageFirst);
    } catch (const RzError &e) { // the book's, a fee formula's, the database's
        SkinMessage::MessageDlg(e.message(), SkinMessage::Error);
        return false;
    }
    book.Report().ShowPreparedReport(parent);
    return true;
}
