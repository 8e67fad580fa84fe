; The per-user installer of Valdremo (makensis, from scripts/package-windows.sh).
; Installs under %LOCALAPPDATA%\Programs\Valdremo without administrator rights, adds a Start-menu
; entry and "Open with" for .pcx files, and registers an uninstaller that removes all of it again;
; the user's settings (HKCU\Software\Kavrintel\Valdremo) stay.
; Defines given by the script: VERSION, STAGE (the portable folder), OUTFILE.
; A 64-bit installer for the 64-bit program (and it runs under a 64-bit-only Wine).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
Name "Valdremo"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Valdremo"
Icon "${STAGE}\valdremo.ico"
UninstallIcon "${STAGE}\valdremo.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Valdremo"
VIAddVersionKey "CompanyName" "Kavrintel"
VIAddVersionKey "FileDescription" "Valdremo setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 Kavrintel"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Valdremo"
!define PROGID "Kavrintel.Valdremo.pcx"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Valdremo"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\valdremo.exe"
  File "${STAGE}\pcx2png.exe"
  File "${STAGE}\HAND-M.CUR"
  File "${STAGE}\drag.ico"
  File "${STAGE}\copyright.txt"
  SetOutPath "$INSTDIR\Samples"
  File "${STAGE}\Samples\*.pcx"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Valdremo.lnk" "$INSTDIR\valdremo.exe"

  ; "Open with" for .pcx, for this user only; the file type's own default is left alone.
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "PCX image"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\valdremo.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\valdremo.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.pcx\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\Applications\valdremo.exe\shell\open\command" "" '"$INSTDIR\valdremo.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\Applications\valdremo.exe\SupportedTypes" ".pcx" ""

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Valdremo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kavrintel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\valdremo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Valdremo.lnk"
  ; Only the files this installer put there, then the folders if they are empty.
  Delete "$INSTDIR\valdremo.exe"
  Delete "$INSTDIR\pcx2png.exe"
  Delete "$INSTDIR\HAND-M.CUR"
  Delete "$INSTDIR\drag.ico"
  Delete "$INSTDIR\copyright.txt"
  Delete "$INSTDIR\Samples\checkers-mono.pcx"
  Delete "$INSTDIR\Samples\marbles-256.pcx"
  Delete "$INSTDIR\Samples\sunset-24bit.pcx"
  Delete "$INSTDIR\Samples\tiles-16planar.pcx"
  RMDir "$INSTDIR\Samples"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegValue HKCU "Software\Classes\.pcx\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.pcx\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.pcx"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "Software\Classes\Applications\valdremo.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
