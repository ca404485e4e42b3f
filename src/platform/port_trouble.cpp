/*
 * Puts a serial adapter's trouble into one line: the device's name, its USB ids, the driver if
 * known, then the problem and what to do. TroubleText builds the line and leaves the last part to
 * Problem, which picks a sentence by problem code and, for some codes, by chip. The chip table
 * serves both the wording and IsSerialChipVendor, so a vendor added to it is also accepted by the
 * platform searches that call that function.
 */
#include "platform/port_trouble.h"

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior {
namespace {

// Windows' problem codes met with serial adapters.
constexpr int kProblemDisabled = 22;
constexpr int kProblemFailedStart = 10;
constexpr int kProblemNoDriver = 28;
constexpr int kProblemStoppedAfterFault = 43;

// The chips of cheap adapters, by their USB vendor: the chip's name and the Linux driver's module.
struct Chip {
    const char* vendorId;
    const char* name;
    const char* module;
};
constexpr Chip kChips[] = {
    {"1a86", "WCH CH340/CH341", "ch341"},
    {"067b", "Prolific PL2303", "pl2303"},
    {"0403", "FTDI", "ftdi_sio"},
    {"10c4", "Silicon Labs CP210x", "cp210x"},
};

// The comparison is exact, so the id must be in lower case as in the table: 1A86 finds nothing.
// The result points into the constant table and is not to be freed; null means an unlisted vendor,
// which callers must handle.
const Chip* ChipOf(const PortTrouble& trouble)
{
    for (const Chip& chip : kChips) {
        if (trouble.vendorId == chip.vendorId) return &chip;
    }
    return nullptr;
}

std::string FailedStartRemedy(const PortTrouble& trouble)
{
    if (trouble.vendorId == "067b")
        return Tr(
            "Так бывает со старыми чипами PL2303HXA/XA и с подделками: новые драйверы Prolific их не принимают. "
            "Поставьте драйвер Prolific старой версии, которая поддерживает этот чип, или возьмите другой адаптер.");
    if (trouble.vendorId == "1a86")
        return Tr(
            "Так бывает с отдельными версиями драйвера CH341SER: удалите его в диспетчере устройств вместе с "
            "файлами драйвера и поставьте другую версию с сайта производителя чипа (WCH).");
    return Tr("Отключите адаптер и подключите снова; не помогло — переустановите драйвер адаптера.");
}

std::string Problem(const PortTrouble& trouble)
{
    const Chip* chip = ChipOf(trouble);
    const std::string code = std::to_string(trouble.problem);
    switch (trouble.problem) {
        // The module can be named only for a listed chip; for another vendor the text stops after
        // its first sentence.
        case 0: {
            std::string text = Tr("драйвер не подключен, порта у адаптера нет.");
            if (chip)
                text += Fill(Tr(" Проверьте, что модуль ядра %1 есть и загружен (sudo modprobe %1), и подключите "
                                "адаптер снова."),
                             {chip->module});
            return text;
        }
        case kProblemFailedStart:
            return Fill(Tr("устройство не запускается (код %1). %2"), {code, FailedStartRemedy(trouble)});
        case kProblemNoDriver:
            return chip ? Fill(Tr("драйвер не установлен (код %1). Установите драйвер чипа %2 и подключите адаптер "
                                  "снова."),
                               {code, chip->name})
                        : Fill(Tr("драйвер не установлен (код %1). Установите драйвер адаптера и подключите адаптер "
                                  "снова."),
                               {code});
        case kProblemDisabled:
            return Fill(Tr("устройство отключено (код %1). Включите его в диспетчере устройств."), {code});
        case kProblemStoppedAfterFault:
            return Fill(
                Tr("Windows остановила устройство после сбоя (код %1). Отключите адаптер и подключите снова; при "
                   "повторении — в другое гнездо USB или другой адаптер."),
                {code});
        default:
            break;
    }
    // Codes without a case of their own, 31 for instance, come here and still show their number.
    return Fill(Tr("в диспетчере устройств у него неполадка (код %1). Переустановите драйвер адаптера."), {code});
}

}  // namespace

bool IsSerialChipVendor(const std::string& vendorId)
{
    PortTrouble probe;
    probe.vendorId = vendorId;
    return ChipOf(probe) != nullptr;
}

// With vendor 1a86, product id 7523, no product name, no driver and problem 28, the line begins
// "адаптер WCH CH340/CH341 (1a86:7523): " and goes on with the text for a missing driver, which
// names the chip again.
std::string TroubleText(const PortTrouble& trouble)
{
    std::string name = trouble.product;
    if (name.empty()) {
        const Chip* chip = ChipOf(trouble);
        name = chip ? Fill(Tr("адаптер %1"), {chip->name}) : Tr("USB-адаптер");
    }
    std::string text = name + " (" + trouble.vendorId + ":" + trouble.productId + ")";
    if (!trouble.driver.empty()) {
        text += Fill(Tr(", драйвер %1"), {trouble.driver});
        // A version is shown only after a driver's name.
        if (!trouble.driverVersion.empty()) text += " " + trouble.driverVersion;
    }
    return text + ": " + Problem(trouble);
}

}  // namespace velior
