#include "ClSelectForm.h"
#include "Money.h"

TClSelectForm *ClSelectForm = nullptr;

namespace {

GridColumn plain(const char *field, const char *title, int width, bool visible = true)
{
    GridColumn c{QString::fromLatin1(field), QString::fromUtf8(title), width};
    c.visible = visible;
    return c;
}

} // namespace

TClSelectForm::TClSelectForm(QWidget *parent)
    : TSelectForm(
          Config{TSelectCatalogue::Materials, "ClSelectForm", "材料选择", "装修材料库", "TvCl", "sGridCl",
                 "EdtClSearch", "材料列表",
                 {[] {
                      GridColumn c = plain("XzBz", "*", 20);
                      c.alignment = Qt::AlignCenter;
                      return c;
                  }(),
                  plain("ClMc", "材料名称", 72), classColumn("ClSx", "材料属性", 56),
                  plain("ClSl", "配比数量", 64, false), plain("ClDw", "单位", 33), moneyColumn("ClDj", "单价（元）", 65),
                  [] {
                      GridColumn c = plain("ClZk", "折扣", 36);
                      c.text = [](const QVariant &v) {
                          return v.isNull() ? QString() : Money::formatDiscountFigure(v.toLongLong());
                      };
                      return c;
                  }(),
                  moneyColumn("ClHj", "实际单价", 54), moneyColumn("ClJj", "计价（元）", 66, false),
                  plain("ClPp", "品牌", 45), plain("ClCd", "产地", 43), plain("ClGg", "规格", 66),
                  plain("ClBz", "备注", 64)},
                 {{"N1", "材料说明信息", "ClSm"}, {"N3", "材料销售信息", "ClGys"}, {"N4", "浏览材料图片", "ClTp", true}},
                 {},
                 {}},
          parent),
      cDatasetCl(List())
{
}
