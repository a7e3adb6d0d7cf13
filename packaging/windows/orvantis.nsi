; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of the portable folder, made by the target
; windows_packages: makensis -DVERSION=V -DFOLDER=DIR -DLISTS=DIR -DOUTFILE=F.
; Per user without administrator rights by default; for all users when
; chosen on the first page or given /AllUsers. /S installs silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Orvantis"
!define TITLE "Dari-English Dictionary"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvantis"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_LICENSE "${FOLDER}\licences\GPL-3.0.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The program opens the dictionary in its working folder, the folder it was
; installed to.
Function StartProgram
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\orvantis.exe"'
FunctionEnd

Section "Install"
    !include "${LISTS}\installed.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; A shortcut starts its program in the folder that was the output path
    ; when it was made.
    CreateShortCut "$SMPROGRAMS\${TITLE}.lnk" "$INSTDIR\orvantis.exe" "" "$INSTDIR\orvantis.exe" 0 \
        SW_SHOWNORMAL "" "Look words up between Dari and English"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME} ${TITLE}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Orvantis developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "https://example.org/orvantis/"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvantis.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Exactly what the installer put in, so that a folder chosen by hand keeps
; whatever else it holds.
Section "Uninstall"
    Delete "$SMPROGRAMS\${TITLE}.lnk"
    !include "${LISTS}\uninstalled.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
