/*
 * Configures the shared picker for work items. It sets the item columns with the check column
 * first, two document popups on the item list, and a material-line grid with three popups, the
 * last of which opens a picture. Because line columns are given, the base class creates the lines
 * data set and refills it whenever the item list's cursor moves. DeGcl and DeHj are hidden but
 * stay in the model, where pickers can still read them.
 */
#include "XmSelectForm.h"
#include "Money.h"

// The program's one work-item picker. TXmSelectPicker uses it when it is given no form of its own.
TXmSelectForm *XmSelectForm = nullptr;

TXmSelectForm::TXmSelectForm(QWidget *parent)
    : TSelectForm(
          Config{TSelectCatalogue::WorkItems, "XmSelectForm", "项目选择", "定额项目库", "TvDe", "sGridXm",
                 "EdtDeMcSearch", "项目列表",
                 {checkColumn(17), plainColumn("DeDm", "项目代码", 59), plainColumn("DeMc", "项目名称", 78),
                  plainColumn("DeGcl", "工程量", 64, false), plainColumn("DeDw", "单位", 32),
                  moneyColumn("DeHj", "项目合价", 64, false), moneyColumn("ZyZcHj", "重要主材合计", 82),
                  moneyColumn("ZcHj", "主材合计", 57), moneyColumn("FcHj", "辅材合计", 57),
                  moneyColumn("RgHj", "人工合计", 57), plainColumn("DeBz", "备注", 89)},
                 {{"N1", "定额说明信息", "DeSm"}, {"N3", "定额销售信息", "DeGys"}},
                 // Discounts here are shown as the fraction of the price paid.
                 {plainColumn("ClMc", "材料名称", 72), classColumn("ClSx", "材料属性", 56),
                  plainColumn("ClSl", "配比数量", 58), plainColumn("ClDw", "单位", 33),
                  moneyColumn("ClDj", "单价（元）", 65), discountColumn(36, Money::formatDiscountFraction),
                  moneyColumn("ClJj", "计价（元）", 66), plainColumn("ClPp", "品牌", 45),
                  plainColumn("ClCd", "产地", 43), plainColumn("ClGg", "规格", 66), plainColumn("ClBz", "备注", 86)},
                 {{"MenuItem1", "材料说明信息", "ClSm"},
                  {"MenuItem2", "材料销售信息", "ClGys"},
                  {"MenuItem4", "浏览材料图片", "ClTp", true}}},
          parent),
      cDatasetDe(List()), cDatasetDeCl(Lines())
{
}
