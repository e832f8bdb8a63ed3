; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Quillet, built by scripts/windows/package.sh with makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<program folder> -DFILES=<files.nsh> -DICON=<.ico>
;            -DSIZE_KB=<size> -DOUTFILE=<setup.exe>
; Per user, without administrator rights, into %LOCALAPPDATA%\Programs\Quillet; a Start-menu
; entry; ".qlf" registered for the user; listed in Apps with an uninstaller that removes what
; was installed (the settings in HKCU\Software\Quillet, the remembered passwords and the
; address-book cache only when asked: ticked, or /Instellingen). /S installs silently.
; Dutch or English: the language the program was set to, else the system's.
; 64-bit like the program: it runs where the program does, and under a 64-bit-only Wine.
Target amd64-unicode
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

Name "Quillet"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quillet"
InstallDirRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillet" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "Quillet ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1043 "ProductName" "Quillet"
VIAddVersionKey /LANG=1043 "FileDescription" "Installatie van Quillet"
VIAddVersionKey /LANG=1043 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "LegalCopyright" "GNU General Public License, version 3 or later"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillet"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "English"

LangString FileTypeName ${LANG_DUTCH} "Quillet-telefoonlijst"
LangString FileTypeName ${LANG_ENGLISH} "Quillet phonebook"
LangString SettingsSection ${LANG_DUTCH} "Instellingen (venster, adressen, bestandsnamen, wachtwoorden, adresboekcache)"
LangString SettingsSection ${LANG_ENGLISH} "Settings (window, addresses, file names, passwords, address-book cache)"

; The program keeps its language as "nl" or "en" with its settings; without it NSIS takes the
; system's language when it is one of the two.
!macro UseProgramLanguage
  ReadRegStr $0 HKCU "Software\Quillet\Office" "Language"
  StrCmp $0 "en" 0 +2
    StrCpy $LANGUAGE ${LANG_ENGLISH}
  StrCmp $0 "nl" 0 +2
    StrCpy $LANGUAGE ${LANG_DUTCH}
!macroend

Function .onInit
  !insertmacro UseProgramLanguage
FunctionEnd


Section "Quillet"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Quillet.lnk" "$INSTDIR\quillet.exe" "" "$INSTDIR\quillet.exe" 0

  WriteRegStr HKCU "Software\Classes\.qlf" "" "Quillet.qlf"
  WriteRegStr HKCU "Software\Classes\Quillet.qlf" "" "$(FileTypeName)"
  WriteRegStr HKCU "Software\Classes\Quillet.qlf\DefaultIcon" "" "$INSTDIR\quillet.exe,0"
  WriteRegStr HKCU "Software\Classes\Quillet.qlf\shell\open\command" "" '"$INSTDIR\quillet.exe" "%1"'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillet"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillet"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillet.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  ; Explorer shows the new file type's icon at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "-un.Quillet"
  ; What the program takes, so the uninstaller's component page says what is freed.
  AddSize ${SIZE_KB}
  ; Only the files this installer put there (files.nsh is generated from the program folder).
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folder of per-user programs and the per-user Apps list, when the install made them and
  ; nothing else uses them (neither goes while it holds anything).
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\Quillet.lnk"

  ReadRegStr $0 HKCU "Software\Classes\.qlf" ""
  StrCmp $0 "Quillet.qlf" 0 +2
    DeleteRegKey HKCU "Software\Classes\.qlf"
  DeleteRegKey HKCU "Software\Classes\Quillet.qlf"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; Unticked by default, so a silent uninstall keeps them (/Instellingen ticks it). The kept
; telephone contents (%LOCALAPPDATA%\quillet\history) stay in any case.
Section /o "un.$(SettingsSection)" SecSettings
  DeleteRegKey HKCU "Software\Quillet"
  ; The remembered passwords: the user's generic credentials named "Quillet/...". $2 is an
  ; array of $1 pointers to CREDENTIALW (Flags, Type, TargetName, ...).
  System::Call 'advapi32::CredEnumerateW(w "Quillet/*", i 0, *i .r1, *p .r2) i .r0'
  ${If} $0 <> 0
    StrCpy $3 0
    ${DoWhile} $3 < $1
      IntOp $4 $3 * 8
      IntPtrOp $5 $2 + $4
      System::Call '*$5(p .r6)'
      System::Call '*$6(i .r7, i .r8, w .r9)'
      System::Call 'advapi32::CredDeleteW(w r9, i r8, i 0)'
      IntOp $3 $3 + 1
    ${Loop}
    System::Call 'advapi32::CredFree(p r2)'
  ${EndIf}
  ; The address-book cache; the data folder itself only when nothing else is left in it.
  RMDir /r "$LOCALAPPDATA\quillet\cache"
  RMDir "$LOCALAPPDATA\quillet"
SectionEnd

Function un.onInit
  !insertmacro UseProgramLanguage
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/Instellingen" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
