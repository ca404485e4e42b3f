/*
 * Converts between the register model and its outside forms: a button's state, a settings letter
 * and a display name.
 */
#include "register/ecr_model.h"

namespace velior {

EcrModel ChosenModel(bool qs480aChosen)
{
    return qs480aChosen ? EcrModel::QS480A : EcrModel::QS480B;
}

std::optional<EcrModel> ParseEcrModel(std::string_view text)
{
    // The whole text must be the one letter: "", "AB" and " A" are all refused.
    if (text == "A" || text == "a") return EcrModel::QS480A;
    if (text == "B" || text == "b") return EcrModel::QS480B;
    return std::nullopt;
}

const char* ModelLetter(EcrModel model)
{
    return model == EcrModel::QS480A ? "A" : "B";
}

const char* ModelName(EcrModel model)
{
    return model == EcrModel::QS480A ? "QS-480A" : "QS-480B";
}

}  // namespace velior
