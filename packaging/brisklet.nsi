; The Windows installer: for the player alone (no administrator), into the
; player's own programs folder, with a Start-menu entry and an uninstaller.
; tools/windows/package.sh passes VERSION, STAGE (the folder of the files to
; install), FILES (a script that lists them, one File line each), REMOVALS
; (their Delete lines) and OUTFILE.
; 64-bit like the launcher it installs, which runs on no other Windows.
Target amd64-unicode
!include "MUI2.nsh"

Name "Brisklet"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Brisklet"
InstallDirRegKey HKCU "Software\Brisklet" "InstallDir"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "Brisklet"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "Brisklet 安装程序"
VIAddVersionKey /LANG=2052 "LegalCopyright" "The Brisklet developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brisklet"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Brisklet"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Brisklet.lnk" "$INSTDIR\Brisklet.exe"
  WriteRegStr HKCU "Software\Brisklet" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brisklet"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Brisklet.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The launcher runs in its own folder: the player's games, settings and
; downloads lie there too and stay. Only what was installed goes, with the
; build a self-update renamed aside, and the folder only when nothing else
; is left in it.
Section "Uninstall"
  !include "${REMOVALS}"
  Delete "$INSTDIR\Brisklet.exe.old"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Brisklet.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Brisklet"
SectionEnd
