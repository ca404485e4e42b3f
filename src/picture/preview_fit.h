#pragma once
// Where a preview control shows the logo area: a whole number of the control's pixels per dot (the
// largest whose 192 x 200 area fits, at least 1), so that the dots stay crisp square blocks at any
// screen DPI, and the area centred in the control. The windows paint the rest of the control in a
// light grey, which bounds the printable area. Sizes in the control's device pixels.

namespace velior {

struct PreviewFit {
    int scale = 1;  // device pixels per dot, each way
    int x = 0;      // the area's top-left corner in the control; 0 where the area does not fit
    int y = 0;

    bool operator==(const PreviewFit&) const = default;
};

PreviewFit FitPreview(int controlWidth, int controlHeight);

}  // namespace velior
