#pragma once

#include <cstdint>
#include <string>

namespace core {

// The program-wide values that several windows and the reader link share. One instance lives for
// the whole run and is handed to whoever needs it.
struct SharedState {
    // Reader link
    std::string CmdString = "?";  // the command or frame being sent
    std::string ReplyString;      // last reply, checksum removed, still beginning with "#"
    int16_t FamilyFlag = 0;       // 1: frmConfig22 family ("52"), 0: KEL-20
    bool DosimeterPresent = false;
    bool ExchangeBusy = false;

    // Installation settings (TKV3_80.INI)
    int16_t ComPort = 0;
    std::string PrinterName;
    std::string CertFileName;
    // Device path given on the command line; when set it replaces the port named by ComPort.
    std::string PortDevice;

    // Command line
    std::string FactoryCode;
    std::string CmdLineTail;
    // The code that switches factory mode on; a setting, default "TOLMA". FactoryCode holds at
    // least as many characters of the command line as the key, and the key is compared whole.
    std::string FactoryKey = "TOLMA";
    bool factoryMode() const { return !FactoryKey.empty() && FactoryCode.starts_with(FactoryKey); }

    // Password (TKV3_80P.INI)
    std::string Password;
    bool PasswordOK = false;
    // Why TKV3_80P.INI cannot be used; while set, everything that needs the password is refused.
    std::string PasswordFileProblem;

    bool ConfirmResult = false;

    // From the last decoded identification block
    std::string DosimeterVersion;
    std::string CalibrationCoefficientText;

    // Calibration dialog
    std::string CalibrationCode;
    int32_t CalibrationFieldValue = 0;
    bool CalibrationAccepted = false;

    // KEL-20 quick configuration type, 0 = none
    int16_t QuickType = 0;
};

}  // namespace core
