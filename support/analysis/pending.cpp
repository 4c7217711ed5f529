/*
 * Answers the blob analysis calls by handing a feature's name to NotBuilt and ignoring their
 * arguments; BlobAnalysisDetectObjects returns what NotBuilt returns.
 */
#include "platform/not_built.h"
#include "support/analysis/analysis_vision.h"

namespace kep {

void CAnalysisVision::BlobAnalysisSetSetting(int, int) {
    NotBuilt("blob analysis settings");
}

void CAnalysisVision::BlobAnalysisSetRGB(int, int, int) {
    NotBuilt("blob detection");
}

void CAnalysisVision::BlobAnalysisSetParameter(int, double) {
    NotBuilt("blob detection");
}

bool CAnalysisVision::BlobAnalysisDetectObjects(int) {
    return NotBuilt("blob detection");
}

}  // namespace kep
