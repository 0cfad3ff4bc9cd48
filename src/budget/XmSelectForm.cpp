#include "XmSelectForm.h"
#include "Money.h"

TXmSelectForm *XmSelectForm = nullptr;

namespace {

GridColumn plain(const char *field, const char *title, int width, bool visible = true)
{
    GridColumn c{QString::fromLatin1(field), QString::fromUtf8(title), width};
    c.visible = visible;
    return c;
}

} // namespace

TXmSelectForm::TXmSelectForm(QWidget *parent)
    : TSelectForm(
          Config{TSelectCatalogue::WorkItems, "XmSelectForm", "项目选择", "定额项目库", "TvDe", "sGridXm",
                 "EdtDeMcSearch", "项目列表",
                 {[] {
                      GridColumn c = plain("XzBz", "*", 17);
                      c.alignment = Qt::AlignCenter;
                      return c;
                  }(),
                  plain("DeDm", "项目代码", 59), plain("DeMc", "项目名称", 78), plain("DeGcl", "工程量", 64, false),
                  plain("DeDw", "单位", 32), moneyColumn("DeHj", "项目合价", 64, false),
                  moneyColumn("ZyZcHj", "重要主材合计", 82), moneyColumn("ZcHj", "主材合计", 57),
                  moneyColumn("FcHj", "辅材合计", 57), moneyColumn("RgHj", "人工合计", 57), plain("DeBz", "备注", 89)},
                 {{"N1", "定额说明信息", "DeSm"}, {"N3", "定额销售信息", "DeGys"}},
                 {plain("ClMc", "材料名称", 72), classColumn("ClSx", "材料属性", 56), plain("ClSl", "配比数量", 58),
                  plain("ClDw", "单位", 33), moneyColumn("ClDj", "单价（元）", 65),
                  [] {
                      GridColumn c = plain("ClZk", "折扣", 36);
                      c.text = [](const QVariant &v) {
                          return v.isNull() ? QString() : Money::formatDiscountFraction(v.toLongLong());
                      };
                      return c;
                  }(),
                  moneyColumn("ClJj", "计价（元）", 66), plain("ClPp", "品牌", 45), plain("ClCd", "产地", 43),
                  plain("ClGg", "规格", 66), plain("ClBz", "备注", 86)},
                 {{"MenuItem1", "材料说明信息", "ClSm"},
                  {"MenuItem2", "材料销售信息", "ClGys"},
                  {"MenuItem4", "浏览材料图片", "ClTp", true}}},
          parent),
      cDatasetDe(List()), cDatasetDeCl(Lines())
{
}
