/*
 * Builds the material chooser on top of TSelectForm by handing the base one Config of captions,
 * grid columns and three extra entries that each pair a label with a field, then binding
 * cDatasetCl to the base's list.
 */
#include "ClSelectForm.h"
#include "Money.h"

// The shared instance that TClSelectPicker falls back to when it is given no form; it stays null
// until assigned.
TClSelectForm *ClSelectForm = nullptr;

// cDatasetCl is a reference bound to what List() returns, which works because the base is fully
// built before members are initialised.
TClSelectForm::TClSelectForm(QWidget *parent)
    : TSelectForm(
          Config{TSelectCatalogue::Materials, "ClSelectForm", "材料选择", "装修材料库", "TvCl", "sGridCl",
                 "EdtClSearch", "材料列表",
                 // Discounts here are shown as the Chinese figure, 1000 as 10.
                 {checkColumn(20), plainColumn("ClMc", "材料名称", 72), classColumn("ClSx", "材料属性", 56),
                  plainColumn("ClSl", "配比数量", 64, false), plainColumn("ClDw", "单位", 33),
                  moneyColumn("ClDj", "单价（元）", 65), discountColumn(36, Money::formatDiscountFigure),
                  moneyColumn("ClHj", "实际单价", 54), moneyColumn("ClJj", "计价（元）", 66, false),
                  plainColumn("ClPp", "品牌", 45), plainColumn("ClCd", "产地", 43), plainColumn("ClGg", "规格", 66),
                  plainColumn("ClBz", "备注", 64)},
                 {{"N1", "材料说明信息", "ClSm"}, {"N3", "材料销售信息", "ClGys"}, {"N4", "浏览材料图片", "ClTp", true}},
                 {},
                 {}},
          parent),
      cDatasetCl(List())
{
}
