#include "platform/port_trouble.h"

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
        return "Так бывает со старыми чипами PL2303HXA/XA и с подделками: новые драйверы Prolific их не принимают. "
               "Поставьте драйвер Prolific старой версии, которая поддерживает этот чип, или возьмите другой адаптер.";
    if (trouble.vendorId == "1a86")
        return "Так бывает с отдельными версиями драйвера CH341SER: удалите его в диспетчере устройств вместе с "
               "файлами драйвера и поставьте другую версию с сайта производителя чипа (WCH).";
    return "Отключите адаптер и подключите снова; не помогло — переустановите драйвер адаптера.";
}

std::string Problem(const PortTrouble& trouble)
{
    const Chip* chip = ChipOf(trouble);
    const std::string code = " (код " + std::to_string(trouble.problem) + ").";
    switch (trouble.problem) {
        case 0: {
            std::string text = "драйвер не подключен, порта у адаптера нет.";
            if (chip)
                text += std::string(" Проверьте, что модуль ядра ") + chip->module +
                        " есть и загружен (sudo modprobe " + chip->module + "), и подключите адаптер снова.";
            return text;
        }
        case kProblemFailedStart:
            return "устройство не запускается" + code + " " + FailedStartRemedy(trouble);
        case kProblemNoDriver:
            return "драйвер не установлен" + code + " Установите драйвер " +
                   (chip ? std::string("чипа ") + chip->name : std::string("адаптера")) +
                   " и подключите адаптер снова.";
        case kProblemDisabled:
            return "устройство отключено" + code + " Включите его в диспетчере устройств.";
        case kProblemStoppedAfterFault:
            return "Windows остановила устройство после сбоя" + code +
                   " Отключите адаптер и подключите снова; при повторении — в другое гнездо USB или другой адаптер.";
        default:
            break;
    }
    return "в диспетчере устройств у него неполадка" + code + " Переустановите драйвер адаптера.";
}

}  // namespace

bool IsSerialChipVendor(const std::string& vendorId)
{
    PortTrouble probe;
    probe.vendorId = vendorId;
    return ChipOf(probe) != nullptr;
}

std::string TroubleText(const PortTrouble& trouble)
{
    std::string name = trouble.product;
    if (name.empty()) {
        const Chip* chip = ChipOf(trouble);
        name = chip ? std::string("адаптер ") + chip->name : "USB-адаптер";
    }
    std::string text = name + " (" + trouble.vendorId + ":" + trouble.productId + ")";
    if (!trouble.driver.empty()) {
        text += ", драйвер " + trouble.driver;
        if (!trouble.driverVersion.empty()) text += " " + trouble.driverVersion;
    }
    return text + ": " + Problem(trouble);
}

}  // namespace velior
