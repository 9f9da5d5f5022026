/*
 * Tells whether an int result code names one of the listed cmcCloneCode values. Ok, Accepted and
 * any number without a listed name fall to default and answer false.
 */
#include "link/dst_CDrv_Result.h"

bool cmcCloneCodeHasMessage(int code)
{
    switch (static_cast<cmcCloneCode>(code)) {
    case cmcCloneCode::LinkOpen:
    case cmcCloneCode::Timeout:
    case cmcCloneCode::Frame:
    case cmcCloneCode::FrameCount:
    case cmcCloneCode::Missing:
    case cmcCloneCode::Outside:
    case cmcCloneCode::WriteFailed:
    case cmcCloneCode::Model:
    case cmcCloneCode::MapRevision:
    case cmcCloneCode::ImageCheck:
    case cmcCloneCode::NewerData:
    case cmcCloneCode::WriteError:
    case cmcCloneCode::PasswordTimeout:
    case cmcCloneCode::VerifyFailed:
        return true;
    default:
        return false;
    }
}
